#pragma once

// The module's use of the GUI toolkit, started at every JP1_1BeginSession and ended by
// JP1_1DllEnd: when the host runs no toolkit application the module starts one (a JPFrameApp),
// and it adds the JPEG and PNG image handlers the host lacks. Ending undoes only what was
// started here. GUI thread only.

// Starts the toolkit's entry and runs the application object's OnInit when no toolkit
// application exists; true when it started the toolkit, which CleanUpToolkit then ends.
bool StartToolkitForHost();
void CleanUpToolkit();

// The argument is not used.
void InitDLL(void* unused);
void CleanDLL();
