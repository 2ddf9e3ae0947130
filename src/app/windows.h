#pragma once

// The windows the main window works with besides itself: made at start by the application after
// the main window, in this order, each living until the program ends.

class TfCompare;
class TfCompareDetails;
class TfrmColorTime;
class TfrmMemOrder;
class TfrmMemory;
class TfrmSelectDevice;

namespace app {

struct Windows
{
    TfrmSelectDevice* frmSelectDevice = nullptr;
    TfrmColorTime* frmColorTime = nullptr;
    TfrmMemory* frmMemory = nullptr;
    TfrmMemOrder* frmMemOrder = nullptr;
    TfCompare* fCompare = nullptr;
    TfCompareDetails* fCompareDetails = nullptr;
};

} // namespace app
