#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

// One blocking call (a host-name look-up, a ping) run on a thread of its own, so that the thread
// that asks for it, the print dialog's, goes on; that thread polls Result() from its event loop
// and acts on the answer there. The call's thread runs detached and shares only the call's
// state with this object: when the object goes first, the answer is dropped when the call ends.
// When no thread can be made, the call runs at once on the asking thread. Made and asked on one
// thread.
template <typename Answer>
class BackgroundCall
{
public:
    explicit BackgroundCall(std::function<Answer()> call) : m_state(std::make_shared<State>())
    {
        auto run = [state = m_state, call = std::move(call)] {
            Answer answer = call();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->answer = std::move(answer);
        };
        try {
            std::thread(run).detach();
        } catch (const std::system_error&) {
            run();
        }
    }
    BackgroundCall(const BackgroundCall&) = delete;
    BackgroundCall& operator=(const BackgroundCall&) = delete;

    // The call's answer once it has ended; nothing before.
    std::optional<Answer> Result() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->answer;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::optional<Answer> answer; // guarded by mutex
    };
    std::shared_ptr<State> m_state;
};
