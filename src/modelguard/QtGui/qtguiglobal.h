// Every Qt Gui and Widgets header includes this one first. The model library builds with this
// folder ahead of Qt's own: it runs without a display and links Qt Core only.
#error "The model library links Qt Core only: move what needs a window to the window library"
// A missing header ends the compilation here, rather than after all of Qt Gui's errors.
#include <model-library-stops-here>
