// The server-communication object as the gateway uses it: tickets per data source, the progress
// steps every request shares, and transactions that reach no server.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace quarn_ap_internal_framework;

TEST(CommConcord, TicketValuesNeedATicket)
{
    CComm_Concord comm;
    // Without a ticket these two calls have nowhere to store their values and report nothing. The
    // reads below return the fallbacks "en" and "MacRoman".
    comm.SetLocale(L"server", L"de");
    comm.SetServerEncoding(L"server", L"UTF8");
    EXPECT_EQ(comm.GetLocale(L"server"), L"en");
    EXPECT_EQ(comm.GetServerEncoding(L"server"), L"MacRoman");
    EXPECT_EQ(comm.SetLastError(L"server", -9), kApDataSourceNotFound);
    // The getter returns either the stored error or its own failure code through the same value,
    // so here the result means that the ticket is missing.
    EXPECT_EQ(comm.GetLastError(L"server"), kApDataSourceNotFound);
    CStdStr<wchar_t> text = L"untouched";
    EXPECT_EQ(comm.GetDisplayStringWithContextFast(L"server", L"context", L"word", text),
              kApDataSourceNotFound);
    EXPECT_EQ(text, L"untouched");

    CComm_ConcordTestAccess::OpenTicket(comm, L"server");
    // The same values are set again because the first attempt was lost. From here on they are kept
    // in the ticket.
    comm.SetLocale(L"server", L"de");
    comm.SetServerEncoding(L"server", L"UTF8");
    EXPECT_EQ(comm.SetLastError(L"server", -9), kApOk);
    EXPECT_EQ(comm.GetLocale(L"server"), L"de");
    EXPECT_EQ(comm.GetServerEncoding(L"server"), L"UTF8");
    EXPECT_EQ(comm.GetLastError(L"server"), -9);
    EXPECT_EQ(comm.GetLastError(L"Server"), kApDataSourceNotFound) << "names match exactly";
}

TEST(CommConcord, ProgressCheckFollowsTheStepAndTheCancel)
{
    enum class Data { None, Present };
    struct Case
    {
        const char* name;
        bool stepDone;
        Data actionData;
        int32_t state;
        int32_t result;
        int32_t stepProgress;
        bool actionDataLeft;
        int cancelCalls;
    };
    // All cases start at a step progress of 40. The finished step has no action data and still
    // succeeds, so the finished flag is judged before the missing data. A cancel calls the functor
    // once and releases the action data, while a running step keeps it.
    const Case cases[] = {
        {"finished step", true, Data::None, kRequestStateCallIssued, kApOk, 100, false, 0},
        {"no action data", false, Data::None, kRequestStateCallIssued, kApRequestDataNull, 40,
         false, 0},
        {"cancelled", false, Data::Present, kRequestStateCancel, kApRequestCanceled, 40, false, 1},
        {"running", false, Data::Present, kRequestStateCallIssued, kApOk, 40, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cancelCalls = 0;
        // The request holds only a pointer to this functor, so the functor is declared first and
        // outlives it.
        const CancelFunctor cancel = [&cancelCalls](CUserRequest&) { ++cancelCalls; };
        CUserRequest request;
        request.m_bStepDone = c.stepDone;
        request.m_nState = c.state;
        request.m_nStepProgress = 40;
        request.m_pCancel = &cancel;
        if (c.actionData == Data::Present)
            request.m_pActionData = std::make_unique<CDataAction>();
        CComm_Concord comm;
        EXPECT_EQ(comm.CheckActionProgress(request), c.result);
        EXPECT_EQ(request.m_nStepProgress, c.stepProgress);
        // The finished flag is cleared by the check, so the next step does not start out as
        // finished.
        EXPECT_FALSE(request.m_bStepDone);
        EXPECT_EQ(request.m_pActionData != nullptr, c.actionDataLeft);
        EXPECT_EQ(cancelCalls, c.cancelCalls);
    }
}

TEST(CommConcord, OverallProgressStaysBelowTheEnd)
{
    struct Case
    {
        int32_t stepProgress;
        int32_t step;
        int32_t stepCount;
        int32_t progress;
    };
    // The values fit (step * 100 + step progress) / step count, rounded down and held at 99. Step
    // 1 of 3 at 100 gives 200 / 3 = 66, and step 2 of 3 at 100 would give 100 but stays at 99. A
    // step equal to the count is accepted too and is held at the same limit.
    const Case cases[] = {{0, 0, 3, 0}, {50, 0, 2, 25}, {100, 1, 3, 66}, {100, 2, 3, 99},
                          {100, 3, 3, 99}, {40, 0, 1, 40}, {50, 5, 10, 55},
                          // a listing's close finalized: its steps 6 and 7 never run
                          {100, 6, 8, 87},
                          // a server file's close done, before its collecting step runs
                          {100, 5, 8, 75}};
    for (const Case& c : cases) {
        CUserRequest request;
        request.m_nStepProgress = c.stepProgress;
        request.m_nStep = c.step;
        request.m_nStepCount = c.stepCount;
        CComm_Concord comm;
        EXPECT_EQ(comm.TransactionProgressCalculation(request), kApOk);
        EXPECT_EQ(request.m_nProgress, c.progress)
            << c.stepProgress << " at step " << c.step << " of " << c.stepCount;
    }
}

TEST(CommConcord, UnbuiltAndMisorderedStepsFailTheRequest)
{
    CComm_Concord comm;
    CUserRequest request;
    EXPECT_EQ(comm.GetRemoteExportFilesTransaction(request), kApNotImplemented);
    EXPECT_EQ(request.m_nState, kRequestStateError);
    // A fresh request is used because the first one is already in the error state and would hide
    // whether this call sets it.
    CUserRequest other;
    EXPECT_EQ(comm.TransactionStepError(other), kApStepOutOfOrder);
    EXPECT_EQ(other.m_nState, kRequestStateError);
}

} // namespace
