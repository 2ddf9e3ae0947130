#pragma once

#include <QComboBox>

namespace ui {

// An editable combo box whose typed text is a value: the value rules filter what is typed, so the
// list behind it completes nothing. The forms use it for every box a value is typed into.
//
// It is editable from construction, which costs far less than making a box editable afterwards:
// that builds the list's popup at once (it is otherwise built when first opened) and a completer
// the value rules would only throw away. Together that was most of the window's start.
class ValueComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ValueComboBox(QWidget* parent = nullptr);
};

} // namespace ui
