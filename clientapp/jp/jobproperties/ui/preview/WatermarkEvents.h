#pragma once

#include <wx/event.h>

// Command events the watermark preview sends its parent after the user turned or moved the
// watermark; they carry no data: the receiver reads the watermark.
wxDECLARE_EVENT(wxEVT_COMMAND_WATERMARK_ANGLE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_WATERMARK_POSITION, wxCommandEvent);
