#pragma once

// The toolkit for a host that runs no toolkit application of its own: each begin function of the
// exported session functions starts it through QnwxInit and its end function ends it through
// QnwxTerminate. `started` is the begin/end pair's flag: QnwxInit overwrites it with whether it
// started the toolkit, and QnwxTerminate ends the toolkit only when it is set. Host thread only.
void QnwxInit(int number, bool& started);
void QnwxTerminate(bool started);
