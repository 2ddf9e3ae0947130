#pragma once

// File > Print configuration...: a JPEG picture of the configuration as the window shows it.

#include <QColor>
#include <QImage>

class QMainWindow;
class QTabWidget;

namespace config {
struct WindowState;
}

namespace device {
class LiveStatus;
}

namespace ui {
class FormView;
}

namespace app {

class ConfigurationPicture
{
public:
    // All of them outlive this.
    ConfigurationPicture(QMainWindow& window, QTabWidget& tabs, ui::FormView& view, const config::WindowState& state,
                         device::LiveStatus& live);
    ConfigurationPicture(const ConfigurationPicture&) = delete;
    ConfigurationPicture& operator=(const ConfigurationPicture&) = delete;

    // What the picture shows: the window below its menu (standard view), or every shown tab two
    // per row with the information panel below (advanced view).
    QImage picture();
    // Asks for the file and writes the picture into it.
    void print();

private:
    QColor windowColour() const;
    QImage informationPicture() const;

    QMainWindow& m_window;
    QTabWidget& m_tabs;
    ui::FormView& m_view;
    const config::WindowState& m_state;
    device::LiveStatus& m_live;
};

} // namespace app
