/*
 * Covers how a printer's address is found and how the user picks it. The look-up tests run
 * DnsSdServiceBrowser with a look-up held back by promises, so they decide whether the answer or
 * the time limit comes first. The window tests feed services through the fixture's browser, act on
 * the list, the address field and the two-way box, and read the result from the module controller,
 * the alerts kept by the host and the address stored in PDEData. Events are pumped wherever an
 * answer has to travel back to the GUI thread.
 */
#include "PaneWindowFixture.h"

#include "BonjourAddressWindow.h"
#include "BonjourModuleController.h"
#include "DialogPrintHost.h"
#include "DnsSdServiceBrowser.h"
#include "ModalTesting.h"
#include "Screenshot.h"
#include "panel/PDEData.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Answers the address window's modal run by acting on it as the user would.
class AnswerAddressWindow : public wxExpectModalBase<BonjourAddressWindow, AnswerAddressWindow>
{
public:
    explicit AnswerAddressWindow(std::function<int(BonjourAddressWindow&)> act)
        : m_act(std::move(act))
    {}

protected:
    // wxTEST_DIALOG has this called instead of a real modal run, and the id returned here becomes
    // the result of ShowModal.
    int OnInvoked(BonjourAddressWindow* window) const override { return m_act(*window); }

private:
    std::function<int(BonjourAddressWindow&)> m_act;
};

// Keeps the resolve answers in the order they arrive and ignores found and removed services. An
// answer without an address is kept too, so a failed resolution can be told from one that is still
// pending.
class RecordingDelegate : public ServiceBrowserDelegate
{
public:
    void didFindService(const std::string&, bool) override {}
    void didRemoveService(const std::string&, bool) override {}
    void didResolveAddress(const std::string& name, const std::optional<std::string>& ipv4) override
    {
        resolved.emplace_back(name, ipv4);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> resolved;
};

// A look-up that waits until the test releases it; on the GUI thread it answers at once and
// says so (the fault it looks for).
struct HeldLookUp
{
    // The function holds a pointer to this object, which must therefore outlive the look-up; the
    // tests wait on done before they leave. It serves one look-up off the GUI thread, since a
    // promise can be fulfilled only once.
    HostLookup Function()
    {
        return [this](const std::string& host) -> std::optional<std::string> {
            // Waiting here would hang the test, because the GUI thread is the one that releases
            // the look-up.
            if (std::this_thread::get_id() == guiThread) {
                ranOnGuiThread = true;
                return "192.0.2.7";
            }
            released.wait();
            // Written before done is fulfilled, so a test that has waited on done may read it
            // without a lock.
            asked = host;
            done.set_value();
            return "192.0.2.7";
        };
    }

    // Taken at construction, so the object has to be created on the GUI thread.
    const std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<bool> ranOnGuiThread{false};
    std::promise<void> release;
    // Initialised from release and therefore declared after it.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> done;
    std::string asked; // written before done
};

} // namespace

// The resolved host of a service becomes its address through the name service, which may take
// seconds: the look-up runs off the GUI thread and its answer comes back on it.
TEST(DnsSdLookUp, AResolvedHostIsLookedUpOffTheGUIThread)
{
    // The variable skips the test by being set at all, whatever its value.
    if (std::getenv("DECK_PDE_GUI_SKIP") != nullptr)
        GTEST_SKIP() << "no display";
    HeldLookUp lookUp;
    std::future<void> done = lookUp.done.get_future();
    DnsSdServiceBrowser browser(lookUp.Function());
    RecordingDelegate delegate;
    browser.SetDelegate(&delegate);
    // The limit of an hour keeps the resolution from timing out while the look-up is held.
    browser.Resolve("Calder 9000", std::chrono::hours(1));
    browser.OnResolveReply("calder.local"); // as the library calls back
    ASSERT_FALSE(lookUp.ranOnGuiThread) << "the GUI thread looked the name up";
    PumpEvents(); // the window goes on meanwhile
    EXPECT_TRUE(delegate.resolved.empty());
    lookUp.release.set_value();
    done.wait();
    // done is fulfilled on the other thread before the look-up has even returned, so the answer
    // may still be on its way and the events are pumped until it arrives.
    EXPECT_TRUE(PumpUntil([&] { return !delegate.resolved.empty(); }));
    EXPECT_EQ(lookUp.asked, "calder.local");
    using Answer = std::pair<std::string, std::optional<std::string>>;
    EXPECT_EQ(delegate.resolved, (std::vector<Answer>{{"Calder 9000", "192.0.2.7"}}));
}

TEST(DnsSdLookUp, ALookUpThatOutlastsItsResolutionIsDropped)
{
    if (std::getenv("DECK_PDE_GUI_SKIP") != nullptr)
        GTEST_SKIP() << "no display";
    HeldLookUp lookUp;
    std::future<void> done = lookUp.done.get_future();
    DnsSdServiceBrowser browser(lookUp.Function());
    RecordingDelegate delegate;
    browser.SetDelegate(&delegate);
    browser.Resolve("Calder 9000", std::chrono::milliseconds(0));
    browser.OnResolveReply("calder.local");
    ASSERT_FALSE(lookUp.ranOnGuiThread) << "the GUI thread looked the name up";
    // The time limit has to be reported before the look-up is released, or the address could win
    // the race.
    EXPECT_TRUE(PumpUntil([&] { return !delegate.resolved.empty(); }));
    lookUp.release.set_value();
    done.wait();
    // Gives a late answer the chance to be delivered, so that the comparison below would show it.
    PumpEvents();
    using Answer = std::pair<std::string, std::optional<std::string>>;
    EXPECT_EQ(delegate.resolved, (std::vector<Answer>{{"Calder 9000", std::nullopt}}));
}

class AddressWindow : public PaneWindowTest
{
protected:
    BonjourModuleController& Module() { return view->Bonjour(); }
    BonjourAddressWindow& Window() { return *Module().AddressWindow(); }
    // Opens the window's search and answers it with the services.
    void List(const std::vector<std::pair<std::string, std::optional<std::string>>>& services)
    {
        // Preparing the window starts the search that the browser then answers. Answer takes no
        // name, so the answers are given in the order in which the names were found; nullopt means
        // that a service has no address.
        Module().PrepareAddressWindow();
        std::vector<std::string> names;
        for (const auto& service : services)
            names.push_back(service.first);
        browser->Find(names);
        for (const auto& service : services)
            browser->Answer(service.second);
    }
    // Reads the texts row by row as displayed, so a comparison checks the order of the rows as
    // well as their content.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        wxListCtrl& list = *Window().PrinterList();
        for (long row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column).utf8_string());
        return texts;
    }
    // Sends the event of a click on the column header straight to the list, with the list as its
    // source and the column in m_col.
    void ClickColumn(int column)
    {
        wxListEvent clicked(wxEVT_LIST_COL_CLICK, Window().PrinterList()->GetId());
        clicked.SetEventObject(Window().PrinterList());
        clicked.m_col = column;
        Window().PrinterList()->ProcessWindowEvent(clicked);
    }
    std::string StoredAddress(bool* twoWay)
    {
        return pane->GetPDEDataPtr().GetConcordPrinterAddress(twoWay);
    }
};

TEST_F(AddressWindow, ListsResolvedPairsAndSortsAddressesAsText)
{
    List({{"Calder Nine", "10.0.0.9"}, {"Unresolvable", std::nullopt}, {"Calder Ten", "10.0.0.10"}});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Calder Nine", "Calder Ten"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"10.0.0.9", "10.0.0.10"}));
    ClickColumn(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"10.0.0.10", "10.0.0.9"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Calder Ten", "Calder Nine"}));
    ClickColumn(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"10.0.0.9", "10.0.0.10"}));
}

TEST_F(AddressWindow, AResizedColumnSelectsThePanesPrinterOnlyWhenNoRowIsSelected)
{
    Module().setprinterIPField("10.0.0.10");
    List({{"Calder Nine", "10.0.0.9"}, {"Calder Ten", "10.0.0.10"}});
    wxListCtrl& list = *Window().PrinterList();
    const auto resize = [&list] {
        wxListEvent resized(wxEVT_LIST_COL_END_DRAG, list.GetId());
        resized.SetEventObject(&list);
        resized.m_col = 0;
        list.ProcessWindowEvent(resized);
    };
    // Gives the first selected row, or -1 if there is none.
    const auto selected = [&list] {
        return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    };
    ASSERT_EQ(selected(), -1);
    resize();
    EXPECT_EQ(selected(), 1) << "the row of the pane's address";

    list.SetItemState(1, 0, wxLIST_STATE_SELECTED);
    list.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    resize();
    EXPECT_EQ(selected(), 0) << "a chosen row stays";

    list.SetItemState(0, 0, wxLIST_STATE_SELECTED);
    Module().setprinterIPField("10.0.0.77");
    resize();
    EXPECT_EQ(selected(), -1) << "no row holds the pane's address";
}

// Digits, letters, dots and hyphens pass. A trailing space is not trimmed but refused, as are an
// underscore and the two UTF-8 bytes of an accented letter, while an empty field has a message of
// its own.
TEST_F(AddressWindow, OKAcceptsAddressesAndHostNamesOnly)
{
    const struct
    {
        const char* typed;
        const char* alert; // empty: accepted
    } cases[] = {
        {"192.168.7.20", ""},
        {"calder-9000.print.example", ""},
        {"calder", ""},
        {"calder ", "You have entered an invalid IP Address or DNS Name"},
        {"calder_9000", "You have entered an invalid IP Address or DNS Name"},
        {"caf\xC3\xA9", "You have entered an invalid IP Address or DNS Name"},
        {"", "The IP Address or DNS Name must be assigned."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Module().PrepareAddressWindow();
        // The host keeps its alerts from one case to the next, so each refusal is measured against
        // the count before OK.
        const std::size_t alerts = printer->host.AlertsShown().size();
        Window().AddressField()->ChangeValue(wxString::FromUTF8(c.typed));
        const bool accepted = Module().OKClicked();
        EXPECT_EQ(accepted, std::string(c.alert).empty());
        if (accepted) {
            // Starts as false, so the check below proves that accepting an address also turns
            // two-way mode on.
            bool twoWay = false;
            EXPECT_EQ(StoredAddress(&twoWay), c.typed);
            EXPECT_TRUE(twoWay);
            EXPECT_EQ(Module().getprinterIPField(), c.typed);
            continue;
        }
        // Stops the test if no alert was added, since back() needs a list that is not empty.
        ASSERT_EQ(printer->host.AlertsShown().size(), alerts + 1);
        const PrintHostAlert& alert = printer->host.AlertsShown().back();
        EXPECT_EQ(alert.message, c.alert);
        EXPECT_EQ(alert.information, "Press OK to enter a new IP Address or DNS Name.");
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    }
}

// The space after "Printer" is character 37 and the next one is character 40, past the limit. The
// cut therefore falls at 37 and leaves 36 characters, without "of". The name is found because the
// typed address equals that of the listed service.
TEST_F(AddressWindow, AListedNameIsShownCutAtTheLastSpaceBeforeCharacter39)
{
    List({{"Quarn Calder 9000 Production Printer of Floor", "10.0.0.7"}});
    Window().AddressField()->ChangeValue("10.0.0.7");
    ASSERT_TRUE(Module().OKClicked());
    EXPECT_EQ(Module().printerNameText(), "Quarn Calder 9000 Production Printer");
}

TEST_F(AddressWindow, TickingTwoWayWithoutAddressOpensTheWindowAndCancelClearsTheBox)
{
    Module().setprinterIPField("");
    // SetValue sends no event, so the click handler is called by hand afterwards.
    Module().BIDICheckBox()->SetValue(true);
    wxTEST_DIALOG(Module().BIDICheckBoxClicked(),
                  AnswerAddressWindow([this](BonjourAddressWindow&) {
                      Module().clickedCancel();
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(Module().isBIDIEnabled());
    EXPECT_FALSE(Module().ConfigureButton()->IsEnabled());
    // Starts as true, so that only a value written by the call can make the check pass.
    bool twoWay = true;
    StoredAddress(&twoWay);
    EXPECT_FALSE(twoWay);

    // The same step again, now answered with a valid address: the box stays ticked, the configure
    // button comes on and the address is stored.
    Module().BIDICheckBox()->SetValue(true);
    wxTEST_DIALOG(Module().BIDICheckBoxClicked(),
                  AnswerAddressWindow([this](BonjourAddressWindow& window) {
                      window.AddressField()->ChangeValue("192.168.7.30");
                      EXPECT_TRUE(Module().OKClicked());
                      return wxID_OK;
                  }));
    EXPECT_TRUE(Module().isBIDIEnabled());
    EXPECT_TRUE(Module().ConfigureButton()->IsEnabled());
    EXPECT_EQ(StoredAddress(&twoWay), "192.168.7.30");
    EXPECT_TRUE(twoWay);
}

TEST_F(AddressWindow, ShowsThePrintersAndIsCancelledWhenThePaneHides)
{
    Module().setprinterIPField("10.0.0.10");
    List({{"Calder Production Floor", "10.0.0.10"}, {"Calder Office", "10.0.0.9"}});
    Window().PrinterList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // No button ends this modal run. shouldHide is called from inside it, has to agree to the
    // hiding and has to close the window as cancelled, or RunModal would not return.
    const int answer = RunModal(Window(), [this] {
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(Window(), "address-window"));
        EXPECT_TRUE(Module().bonjourWindowSessionRunning());
        EXPECT_TRUE(pane->shouldHide());
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_FALSE(Module().bonjourWindowSessionRunning());
}

TEST_F(AddressWindow, TheInvalidAddressAlertAsAHostWithADisplayShowsIt)
{
    Module().PrepareAddressWindow();
    Window().AddressField()->ChangeValue("calder_9000");
    ASSERT_FALSE(Module().OKClicked());
    // The dialog is built from the last alert recorded, so there has to be one.
    ASSERT_FALSE(printer->host.AlertsShown().empty());
    Window().Show();
    const std::unique_ptr<wxGenericMessageDialog> alert =
        DialogPrintHost::MakeAlertDialog(printer->host.AlertsShown().back(), &Window());
    RunModal(*alert, [&alert] {
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(*alert, "invalid-address-alert"));
        // The dialog has to be ended from within, since nobody presses its button.
        alert->EndModal(wxID_OK);
    });
    Window().Hide();
}
