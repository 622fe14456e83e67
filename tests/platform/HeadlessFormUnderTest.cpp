/*
 * Adapts the headless fake to the form contract test. Each user action and each event pass goes
 * straight to one owned THeadlessForm, and MakeFormUnderTest builds it from the given layout.
 */
#include "FormUnderTest.h"
#include "platform/fake/HeadlessForm.h"

namespace {
class THeadlessUnderTest : public TFormUnderTest {
public:
    explicit THeadlessUnderTest(const TFormLayout& layout) : Headless(layout) {}
    IForm& Form() override { return Headless; }
    void Click(const std::string& control) override { Headless.Click(control); }
    void Type(const std::string& control, const std::string& text) override {
        Headless.Type(control, text);
    }
    void ProcessEvents() override { Headless.ProcessEvents(); }

private:
    THeadlessForm Headless;
};
} // namespace

std::unique_ptr<TFormUnderTest> MakeFormUnderTest(const TFormLayout& layout) {
    return std::make_unique<THeadlessUnderTest>(layout);
}
