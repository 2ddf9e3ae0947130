#include "ui/valuecombobox.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

// A combo box gives a line edit without a completer a completer of its own; a line edit that holds
// this one while it is handed over gets none. One serves every box: it is let go at once.
QCompleter* handOverCompleter()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

} // namespace

ValueComboBox::ValueComboBox(QWidget* parent)
    : QComboBox(parent)
{
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(handOverCompleter());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
}

} // namespace ui
