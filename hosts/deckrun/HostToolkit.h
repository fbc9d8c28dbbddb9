#pragma once

// The GUI toolkit of a host application that runs one of its own, as a version-1.1 bridge host
// must before its first session: a plain application object, started on the display and
// cleaned up when this object goes. Main thread only.
class HostToolkit
{
public:
    HostToolkit() = default;
    HostToolkit(const HostToolkit&) = delete;
    HostToolkit& operator=(const HostToolkit&) = delete;
    ~HostToolkit();

    // False when no toolkit can start (no display) or one runs already.
    bool Start();

private:
    bool m_started = false;
};
