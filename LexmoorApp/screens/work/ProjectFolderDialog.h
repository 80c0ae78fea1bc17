#pragma once

#include "screens/linux/FileDialogPicker.h"

namespace lexmoor::app::screens {

// The project page picks its folder with the desktop's dialogs.
using ProjectFolderDialog = FileDialogPicker;

}  // namespace lexmoor::app::screens
