/*
 * Drives a real TWin32Form for the shared form tests: MakeFormUnderTest wraps the layout in
 * TWin32UnderTest, whose Click and Type send window messages straight to the form's controls and
 * then let the form process its pending events.
 */
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Form.h"
#include "tests/platform/FormUnderTest.h"

namespace {
class TWin32UnderTest : public TFormUnderTest {
public:
    explicit TWin32UnderTest(const TFormLayout& layout) : Real(layout) {}
    IForm& Form() override { return Real; }
    void Click(const std::string& control) override {
        HWND window = reinterpret_cast<HWND>(Real.ControlWindow(control));
        // Sends the WM_COMMAND with BN_CLICKED that a button sends its parent, carrying the
        // control's ID and window, so the form's handler runs before SendMessageA returns.
        SendMessageA(reinterpret_cast<HWND>(Real.Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
        ProcessEvents();
    }
    void Type(const std::string& control, const std::string& text) override {
        HWND window = reinterpret_cast<HWND>(Real.ControlWindow(control));
        // WM_SETTEXT replaces the control's whole text.
        SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ProcessEvents();
    }
    void ProcessEvents() override { Real.ProcessEvents(); }

private:
    TWin32Form Real;
};
} // namespace

std::unique_ptr<TFormUnderTest> MakeFormUnderTest(const TFormLayout& layout) {
    return std::make_unique<TWin32UnderTest>(layout);
}
