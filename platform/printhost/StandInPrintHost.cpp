/*
 * Plays the print host from values set beforehand, recording the help books and alerts it is asked
 * to show. Handlers and timer actions run only inside Post and RunTimers, on the caller's stack.
 */
#include "StandInPrintHost.h"

int32_t StandInPrintHost::AddObserver(const std::string& name, std::function<void()> handler)
{
    const int32_t token = m_nextObserver++;
    m_observers.emplace(token, std::make_pair(name, std::move(handler)));
    return token;
}

bool StandInPrintHost::ShowHelpBook(const std::string& bookName)
{
    m_helpBooksShown.push_back(bookName);
    return m_helpBookOpens;
}

void StandInPrintHost::StartOneShotTimer(std::chrono::milliseconds /*delay*/,
                                         std::function<void()> action)
{
    m_timers.push_back(std::move(action));
}

int32_t StandInPrintHost::RunAlert(const PrintHostAlert& alert)
{
    m_alertsShown.push_back(alert);
    return m_alertAnswer;
}

void StandInPrintHost::SetSettings(std::optional<PrintSettings> settings)
{
    if (settings)
        m_settings = std::make_unique<PrintSettings>(std::move(*settings));
    else
        m_settings.reset();
}

void StandInPrintHost::Post(const std::string& name)
{
    // Handlers are copied first, so one may add or remove observers without upsetting the loop.
    // One removed meanwhile still runs this time.
    std::vector<std::function<void()>> handlers;
    for (const auto& [token, observer] : m_observers)
        if (observer.first == name)
            handlers.push_back(observer.second);
    for (const auto& handler : handlers)
        handler();
}

void StandInPrintHost::RunTimers()
{
    // Emptying the list first makes a timer started by an action wait for the next RunTimers.
    std::vector<std::function<void()>> due;
    due.swap(m_timers);
    for (const auto& action : due)
        action();
}
