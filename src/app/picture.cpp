#include "app/picture.h"

#include "procedures/configfiles.h"
#include "procedures/livestatus.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/formview.h"
#include "ui/jpegfile.h"
#include "ui/windowstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>

namespace app {

ConfigurationPicture::ConfigurationPicture(QMainWindow& window, QTabWidget& tabs, ui::FormView& view,
                                           const config::WindowState& state, device::LiveStatus& live)
    : m_window(window)
    , m_tabs(tabs)
    , m_view(view)
    , m_state(state)
    , m_live(live)
{
}

QColor ConfigurationPicture::windowColour() const
{
    return m_window.centralWidget()->palette().color(QPalette::Window);
}

QImage ConfigurationPicture::informationPicture() const
{
    QWidget* panel = m_view.control(QStringLiteral("gbInfo"));
    if (!panel)
        return {};
    QImage picture(panel->size(), QImage::Format_RGB32);
    picture.fill(windowColour());
    QPainter painter(&picture);
    // Every caption and value the panel shows, the box's identity as much as its counters.
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        // What the window hides (a counter the product has not) stays out of the picture as well.
        if (!label->isVisibleTo(panel))
            continue;
        const QRect place(label->mapTo(panel, QPoint(0, 0)), label->size());
        painter.setFont(label->font());
        // Readable whether or not a box is connected (the panel greys its labels without one).
        painter.setPen(label->palette().color(QPalette::Active, QPalette::WindowText));
        painter.drawText(place, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
    }
    return picture;
}

QImage ConfigurationPicture::picture()
{
    if (!m_state.advanced) {
        // The client area as drawn: everything below the menu bar.
        const QMenuBar* bar = m_window.menuBar();
        const int top = bar && bar->isVisible() ? bar->height() : 0;
        return m_window.grab(QRect(0, top, m_window.width(), m_window.height() - top))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QTabWidget* tabs = &m_tabs;
    QList<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << i;
    const int w = tabs->width();
    const int h = tabs->height();
    const QImage info = informationPicture();
    const int rows = int((shown.size() + 1) / 2);
    QImage mosaic(2 * w, h * rows + info.height(), QImage::Format_RGB32);
    // Cells no tab fills and the strip below them show the window's colour.
    mosaic.fill(windowColour());
    QPainter painter(&mosaic);

    // The Status tab fills its error list and powered time when it is opened; the picture shows it
    // as opened now, not as it was when the user last looked.
    m_live.bringStatusTabUpToDate();
    QWidget* remembered = tabs->currentWidget();
    for (int k = 0; k < shown.size(); ++k) {
        QWidget* page = tabs->widget(shown[k]);
        m_view.setActivePage(page);
        // The page is drawn off screen, laid out as it would be when shown.
        page->ensurePolished();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPixmap cell = tabs->grab();
        painter.drawPixmap(QRect((k % 2) * w, (k / 2) * h, w, h), cell);
    }
    m_view.setActivePage(remembered);
    if (!info.isNull())
        painter.drawImage(0, h * rows, info);
    return mosaic;
}

void ConfigurationPicture::print()
{
    QWidget* parent = &m_window;
    // The box being typed in gets its rule first; the picture shows the value it keeps.
    ui::finishEntry(parent);
    QString name = ui::dialogs().saveFile(parent, QStringLiteral("Save configuration picture"), files::dialogFolder(m_state),
                                          QStringLiteral("JPEG Image File (*.jpg)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += name.endsWith(u'.') ? QStringLiteral("jpg") : QStringLiteral(".jpg");
    // As for configuration files, an earlier picture is replaced only when the user says so.
    if (QFileInfo::exists(name) && !ui::dialogs().question(parent, QStringLiteral("File exists. Overwrite?")))
        return;
    const QImage shot = picture();
    QString reason;
    if (!platform::writeJpegFile(shot, name, &reason))
        ui::dialogs().error(parent, QStringLiteral("Cannot create file \"%1\".\n\n%2").arg(QDir::toNativeSeparators(name), reason));
}

} // namespace app
