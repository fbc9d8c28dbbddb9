#include "processing/ApThread.h"

namespace quarn_ap_internal_framework {

void* AP_TreadFunction(void* functor)
{
    if (functor == nullptr)
        return nullptr;
    try {
        (*static_cast<ThreadFunctor*>(functor))();
    } catch (...) {
        // A failing worker ends its own thread and nothing else.
    }
    return nullptr;
}

int StartApThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    pthread_attr_t attributes;
    int result = pthread_attr_init(&attributes);
    if (result != 0)
        return result;
    result = pthread_attr_setstacksize(&attributes, ApThreadStackBytes);
    if (result == 0)
        result = pthread_create(&thread, &attributes, entry, argument);
    pthread_attr_destroy(&attributes);
    if (result == 0)
        pthread_setname_np(thread, ApThreadName); // a thread that has ended already has none
    return result;
}

} // namespace quarn_ap_internal_framework
