#pragma once

// The catalog's describer of parameters set as the window is: its mode, view, unit and decimal
// separator, the RQ9 positions' degrees, and the items its list boxes have now.

#include "compare/catalogdescriber.h"

namespace config {
struct WindowState;
}

namespace ui {
class FormView;
}

namespace compare {

class ParameterDescriber : public CatalogDescriber
{
public:
    // The view outlives the describer.
    ParameterDescriber(const ui::FormView& view, const config::WindowState& state);
};

} // namespace compare
