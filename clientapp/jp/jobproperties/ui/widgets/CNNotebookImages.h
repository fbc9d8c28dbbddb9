#pragma once

#include <wx/image.h>

// The built-in images of the notebook's tab types (XPM data in images/): the strip and the
// selected tab of types 0 and 2 (null images for type 1), and the hover background of type 2.
wxImage NotebookStripImage(int type);
wxImage NotebookSelectedImage(int type);
wxImage NotebookHoverImage();
