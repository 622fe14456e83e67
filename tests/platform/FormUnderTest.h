#pragma once

#include "platform/Form.h"

#include <memory>
#include <string>

// A form of one implementation, for the contract test that both implementations pass, with what
// a user does to it.
class TFormUnderTest {
public:
    virtual ~TFormUnderTest() = default;
    virtual IForm& Form() = 0;
    // A click on the control, reported as the dialog manager reports it.
    virtual void Click(const std::string& control) = 0;
    // New text typed into a shown, enabled and editable field.
    virtual void Type(const std::string& control, const std::string& text) = 0;
    // The window handles what is queued, then runs its idle update.
    virtual void ProcessEvents() = 0;
};

// The implementation that this test program checks.
std::unique_ptr<TFormUnderTest> MakeFormUnderTest(const TFormLayout& layout);
