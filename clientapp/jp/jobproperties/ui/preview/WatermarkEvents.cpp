/*
 * Defines the two event types once, giving each its own unique id.
 */
#include "WatermarkEvents.h"

wxDEFINE_EVENT(wxEVT_COMMAND_WATERMARK_ANGLE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_WATERMARK_POSITION, wxCommandEvent);
