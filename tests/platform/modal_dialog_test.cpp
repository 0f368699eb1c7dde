// SPDX-License-Identifier: GPL-3.0-or-later
// Modal windows answered without a person: scripted dialogs, message boxes, pop-up menus, and
// the fallback when there is no display at all.
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the test procedure saw; the procedure acts like the game's: Cancel closes with 1, the
// radio buttons are checked by hand, 3006 ends only on an amount of 2 or more.
struct ProcLog {
    // Every message is recorded in the order it was sent, including those the procedure ignores,
    // so the tests can compare the whole sequence. The log is global because dialog procedures are
    // plain functions and cannot reach the fixture.
    std::vector<std::pair<uint32_t, uint32_t>> messages; // (message, wParam)
    std::string amountText;
    int32_t amount = 0;
    bool amountOk = false;
    bool winChecked = false, placeChecked = false;
} procLog;

// Ends the dialog with 1 on Cancel and with 7 on an accepted amount, so the value runDialog
// returns tells which way it closed.
int32_t betProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam) {
    procLog.messages.push_back({message, wParam});
    if (message == DLG_INIT) {
        return 1;
    }
    if (message != DLG_COMMAND) {
        return 0;
    }
    switch (wParam) {
    case 2:
        endDialog(dialog, 1);
        break;
    case 3000:
    case 3001:
    case 3002:
        checkRadioButton(dialog, 3000, 3002, static_cast<int>(wParam));
        break;
    case 3006:
        // Text, number and radio state are read while the command is handled, before endDialog may
        // close the dialog.
        procLog.amountText = dialogItemText(dialog, 3005);
        procLog.amount = dialogItemInt(dialog, 3005, &procLog.amountOk);
        procLog.winChecked = isRadioChecked(dialog, 3000);
        procLog.placeChecked = isRadioChecked(dialog, 3001);
        // The flag matters as well as the value, since text that is no number also leaves an
        // amount behind. An amount of 1 is readable but refused, and the dialog stays open.
        if (procLog.amountOk && procLog.amount >= 2) {
            endDialog(dialog, 7);
        }
        break;
    default:
        break;
    }
    return 0;
}

// A procedure that ignores everything, even Cancel.
int32_t stubbornProc(Dialog*, uint32_t message, uint32_t wParam, uint32_t) {
    procLog.messages.push_back({message, wParam});
    return 0;
}

// Runs modal windows without a person. A responder set by answerWith supplies the script or
// choice, and an observer notes each request with the answer it got. Tests then compare the
// messages a procedure received, the result the caller got and any window messages posted.
class ModalTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // No responder: the tests install their own or try the fallback without a display.
        resetModalWindows();
        // The log outlives a single test, so it has to start empty.
        procLog = ProcLog{};
        setModalObserver([this](const ModalRequest& request, const ModalAnswer& answer) {
            observed.push_back({request, answer});
        });
    }
    void TearDown() override {
        // Comes while the fixture still exists, because the responder and the observer hold a
        // pointer to it.
        resetModalWindows();
        resetWindowMessages();
        GameFixture::TearDown();
    }

    // Answers every modal window with `answer` and keeps the requests.
    void answerWith(ModalAnswer answer) {
        // The answer is copied into the responder, so the caller's variable may go away. The same
        // answer serves every request until answerWith is called again.
        setModalResponder([this, answer](const ModalRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }

    std::vector<WindowMessage> queuedMessages() {
        std::vector<WindowMessage> out;
        WindowMessage m;
        while (peekMessage(&m)) {
            out.push_back(m);
        }
        return out;
    }

    // Filled by the responder alone, so it stays empty in a test that installs none.
    std::vector<ModalRequest> requests;
    // Filled for fallback answers too, with the answer that was actually used.
    std::vector<std::pair<ModalRequest, ModalAnswer>> observed;
};

// Replaces the text of an edit field; the procedure is told with DLG_EDIT_CHANGE.
ModalAction type(int id, const std::string& text) {
    return {ModalAction::SetText, id, text};
}
ModalAction press(int id) {
    return {ModalAction::Press, id, ""};
}

TEST_F(ModalTest, ScriptedBetTypesAndPresses) {
    ModalAnswer answer;
    // 3001 checks the place button, 250 passes the limit of 2, and 3006 then closes the dialog
    // with 7, so the Cancel that follows has nothing to act on.
    answer.actions = {press(3001), type(3005, "250"), press(3006), press(2)};
    answerWith(answer);

    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 7);
    // The init comes first; the press after the dialog ended is never sent.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {DLG_INIT, 0}, {DLG_COMMAND, 3001}, {DLG_EDIT_CHANGE, 3005}, {DLG_COMMAND, 3006}};
    EXPECT_EQ(procLog.messages, expected);
    EXPECT_EQ(procLog.amountText, "250");
    EXPECT_EQ(procLog.amount, 250);
    EXPECT_TRUE(procLog.placeChecked);
    EXPECT_FALSE(procLog.winChecked);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ModalKind::Dialog);
    EXPECT_EQ(requests[0].name, "PLACE_BET_DIALOG");
    ASSERT_EQ(observed.size(), 1u);
    // The observer gets the script as given, including the press that was never sent.
    EXPECT_EQ(observed[0].second.actions.size(), 4u);
}

TEST_F(ModalTest, RefusedAmountStaysOpenUntilCancel) {
    // A refused press leaves the dialog open; when the script runs out it is cancelled.
    ModalAnswer answer;
    answer.actions = {type(3005, "1"), press(3006)};
    answerWith(answer);

    // 1 is below the limit, so 3006 does not close the dialog. The script is then used up, Cancel
    // is sent, and the procedure ends with its own value for that, 1.
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 1);
    // Stops here on a wrong count, so that the indexes below stay in range.
    ASSERT_EQ(procLog.messages.size(), 4u);
    EXPECT_EQ(procLog.messages[1], std::make_pair(uint32_t(DLG_EDIT_CHANGE), 3005u));
    EXPECT_EQ(procLog.messages[2], std::make_pair(uint32_t(DLG_COMMAND), 3006u));
    EXPECT_EQ(procLog.messages[3], std::make_pair(uint32_t(DLG_COMMAND), 2u));
}

TEST_F(ModalTest, ProcedureThatIgnoresCancelIsClosedWithTwo) {
    answerWith(ModalAnswer{});
    // The procedure never calls endDialog, so after sending Cancel once runDialog closes the
    // dialog itself and returns 2.
    EXPECT_EQ(runDialog("GAME_END_OK", stubbornProc), 2);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{DLG_INIT, 0}, {DLG_COMMAND, 2}};
    EXPECT_EQ(procLog.messages, expected);
}

TEST_F(ModalTest, RadioPressChecksWithinItsGroupBeforeTheCommand) {
    // The procedure here never checks anything itself: the press does, like a click.
    ModalAnswer answer;
    answer.actions = {press(3000), press(3002), type(3005, "5"), press(3006)};
    answerWith(answer);
    // Static because the procedure is a lambda without captures, which can still use static
    // variables.
    static bool seenShow = false;
    static bool seenWin = false;
    // Static values survive when the test is repeated in one process, so they are cleared each
    // time.
    seenShow = seenWin = false;
    auto proc = [](Dialog* d, uint32_t message, uint32_t wParam, uint32_t) -> int32_t {
        if (message == DLG_COMMAND && wParam == 3002) {
            // Read during the command itself: the check must already have moved from 3000 to 3002
            // by the time the procedure hears of the press.
            seenShow = isRadioChecked(d, 3002);
            seenWin = isRadioChecked(d, 3000);
        }
        if (message == DLG_COMMAND && (wParam == 3006 || wParam == 2)) {
            endDialog(d, 1);
        }
        return 0;
    };
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", proc), 1);
    EXPECT_TRUE(seenShow);
    EXPECT_FALSE(seenWin);
}

TEST_F(ModalTest, PressesOfLabelsEditsAndUnknownIdsSendNothing) {
    ModalAnswer answer;
    // Of these five presses, 3014 alone reaches the procedure. The command 2 in the expected list
    // is the Cancel sent when the script runs out.
    answer.actions = {press(3004), press(3005), press(-1), press(4242), press(3014)};
    answerWith(answer);
    EXPECT_EQ(runDialog("GET_1_NAME_DIALOG", stubbornProc), 2);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {DLG_INIT, 0}, {DLG_COMMAND, 3014}, {DLG_COMMAND, 2}};
    EXPECT_EQ(procLog.messages, expected);
}

TEST_F(ModalTest, UnknownTemplateReturnsMinusOne) {
    answerWith(ModalAnswer{});
    // An unknown name fails before anything starts: the procedure gets no DLG_INIT and the
    // responder is not asked.
    EXPECT_EQ(runDialog("NO_SUCH_DIALOG", betProc), -1);
    EXPECT_TRUE(procLog.messages.empty());
    EXPECT_TRUE(requests.empty());
}

struct IntCase {
    const char* text;
    int32_t value;
    // Tells a real 0 from unreadable text: "0" gives 0 and true, "abc" gives 0 and false.
    bool ok;
};

class DialogItemIntTest : public ModalTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(DialogItemIntTest, ReadsASignedWholeNumber) {
    const IntCase c = GetParam();
    static IntCase seen;
    // Starts with values that no case expects together, so a command that never arrives or a
    // result that is not written shows up as a failure.
    seen = {nullptr, 12345, true};
    ModalAnswer answer;
    answer.actions = {type(3005, c.text), press(3006)};
    answerWith(answer);
    auto proc = [](Dialog* d, uint32_t message, uint32_t wParam, uint32_t) -> int32_t {
        if (message == DLG_COMMAND && wParam == 3006) {
            // Reads the field while the dialog is still open; endDialog follows.
            seen.value = dialogItemInt(d, 3005, &seen.ok);
            endDialog(d, 1);
        }
        return 0;
    };
    runDialog("PLACE_BET_DIALOG", proc);
    EXPECT_EQ(seen.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(seen.ok, c.ok) << '"' << c.text << '"';
}

// Spaces around a number are accepted, spaces inside it are not. The range is that of int32_t:
// 2147483647 is read, and one more gives 0 and false, neither wrapped nor clamped. The cases are
// named by index because GoogleTest allows no spaces or signs in test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogItemIntTest,
    ::testing::Values(IntCase{"250", 250, true}, IntCase{"-5", -5, true}, IntCase{"0", 0, true},
                      IntCase{" 42 ", 42, true}, IntCase{"abc", 0, false}, IntCase{"", 0, false},
                      IntCase{"12x", 0, false}, IntCase{"-", 0, false}, IntCase{"1 000", 0, false},
                      IntCase{"2147483647", 2147483647, true},
                      IntCase{"-2147483648", INT32_MIN, true}, IntCase{"2147483648", 0, false},
                      IntCase{"99999999999999999999", 0, false}),
    [](const auto& info) { return "text" + std::to_string(info.index); });

TEST_F(ModalTest, MessageBoxesTakeTheResponderChoice) {
    ModalAnswer yes;
    yes.choice = MODAL_YES;
    answerWith(yes);
    EXPECT_EQ(askYesNo("Sell", "Are you sure?"), MODAL_YES);
    // The responder still answers Yes, but a plain message has just one possible result, so OK
    // comes back.
    EXPECT_EQ(showMessage("Amount Error", "You don't have that much money."), MODAL_OK);

    ModalAnswer no;
    no.choice = MODAL_NO;
    answerWith(no);
    EXPECT_EQ(askYesNo("Sell", "Are you sure?"), MODAL_NO);
    // Anything but Yes is No.
    answerWith(ModalAnswer{});
    EXPECT_EQ(askYesNo("Are you sure?", "text"), MODAL_NO);

    // The requests of all three responders collect in one list, in the order of the calls.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, ModalKind::YesNo);
    EXPECT_EQ(requests[1].kind, ModalKind::Message);
    EXPECT_EQ(requests[1].name, "Amount Error");
    EXPECT_EQ(requests[1].text, "You don't have that much money.");
    ASSERT_EQ(observed.size(), 4u);
    EXPECT_EQ(observed[0].second.choice, MODAL_YES);
    EXPECT_EQ(observed[2].second.choice, MODAL_NO);
    // Answered message boxes leave the log as the game wrote it.
    for (const std::string& line : logLines()) {
        // A box that nobody answers is logged with these words, so finding none shows that the
        // responder handled all four.
        EXPECT_EQ(line.find("Message box"), std::string::npos) << line;
    }
}

TEST_F(ModalTest, PopupMenuReturnsAndPostsTheCommand) {
    ModalAnswer choice;
    // For a menu, the choice is the id of the command picked.
    choice.choice = 2001;
    answerWith(choice);
    // The command arrives twice, as the return value and as a posted message, so a caller that
    // acts on both would run it twice.
    EXPECT_EQ(showPopupMenu("GAME_MODE_MENU", 100, 200), 2001u);
    std::vector<WindowMessage> messages = queuedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, MSG_COMMAND);
    EXPECT_EQ(messages[0].wParam, 2001u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ModalKind::Menu);
    EXPECT_EQ(requests[0].name, "GAME_MODE_MENU");

    // Dismissed: nothing posted.
    choice.choice = 0;
    answerWith(choice);
    EXPECT_EQ(showPopupMenu("SET_DATE_MENU", 400, 300), 0u);
    EXPECT_TRUE(queuedMessages().empty());
    // An unknown menu is not shown at all.
    EXPECT_EQ(showPopupMenu("NO_MENU", 0, 0), 0u);
    // Still the two menus from above: the unknown one never reached the responder.
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ModalTest, CheckMarksAreKeptPerMenu) {
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", 2251));
    setMenuItemChecked("SET_DATE_MENU", 2251, true);
    setMenuItemChecked("SET_DATE_MENU", 7, true);
    EXPECT_TRUE(menuItemChecked("SET_DATE_MENU", 2251));
    EXPECT_TRUE(menuItemChecked("SET_DATE_MENU", 7));
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", 2252));
    // The same id in another menu has its own mark.
    EXPECT_FALSE(menuItemChecked("GAME_MODE_MENU", 2251));
    setMenuItemChecked("SET_DATE_MENU", 2251, false);
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", 2251));
    // Item 7 was still checked until here, so the reset is what clears it.
    resetModalWindows();
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", 7));
}

TEST_F(ModalTest, WithoutResponderOrDisplayTheSafeDefaultIsLogged) {
    // No window exists in this test: nothing can be drawn.
    EXPECT_EQ(showMessage("Error", "Error loading sprites.bmp"), MODAL_OK);
    // With nobody to ask, a question is answered No, so an action that needs a Yes does not go
    // ahead.
    EXPECT_EQ(askYesNo("Are you sure?", "This will save your game"), MODAL_NO);
    // The result is 1, not 2: the procedure still receives DLG_INIT and Cancel, and its own Cancel
    // branch closes the dialog.
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 1);
    EXPECT_EQ(showPopupMenu("GAME_MODE_MENU", 10, 10), 0u);
    EXPECT_TRUE(queuedMessages().empty());

    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{DLG_INIT, 0}, {DLG_COMMAND, 2}};
    EXPECT_EQ(procLog.messages, expected);
    const std::vector<std::string> lines = logLines();
    auto has = [&](const std::string& text) {
        // Compares whole lines, so the title, the text and the colons between them must match
        // exactly.
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("Message box: Error: Error loading sprites.bmp"));
    EXPECT_TRUE(has("Message box: Are you sure?: This will save your game"));
    // The observer is told of the four fallback answers as well, the dialog and the menu included.
    ASSERT_EQ(observed.size(), 4u);
    EXPECT_EQ(observed[1].second.choice, MODAL_NO);
}

} // namespace
