/*
 * Builds command results from workflow outcomes and usage errors, and gives the service's state
 * its fixed word for the machine-readable output.
 */
#include "Commands.h"

#include "service/ServiceState.h"

TCommandResult ResultOf(const TUpdateOutcome& outcome) {
    TCommandResult result;
    result.Code = outcome.Code;
    // Only a failed outcome carries its argument and message as the error; a successful one turns
    // a nonempty message into its single line.
    if (outcome.Code != TExitCode::Done) {
        result.Argument = outcome.Argument;
        result.Error = outcome.Message;
    } else if (!outcome.Message.empty()) {
        result.Lines.push_back(outcome.Message);
    }
    return result;
}

TCommandResult UsageFailure(const TUsageError& error) {
    TCommandResult result;
    result.Code = TExitCode::Usage;
    result.Argument = error.Argument;
    result.Error = error.Message;
    return result;
}

std::string StateWord(const std::optional<std::uint32_t>& state) {
    return ServiceStateWord(ServiceStateOf(state));
}
