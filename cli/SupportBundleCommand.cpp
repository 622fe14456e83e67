// support-bundle: one zip for support, its progress on the error stream.
#include "Commands.h"
#include "SupportReport.h"

TCommandResult RunSupportBundle(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoFile, {"support-bundle"})});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    const std::string& fileName = operands[0];
    TCommandResult result;
    std::uint64_t size = 0;
    try {
        size = WriteSupportBundle(fileName, [&](const std::string& step, int) {
            if (!step.empty() && !session.Gui.Quiet)
                session.Console.Write(IConsole::TStream::Err, step + "\n");
        });
    } catch (const std::exception& error) {
        // The bundle's own parts never fail it; what is left is the file.
        return UsageFailure({"", error.what()});
    }
    result.Lines.push_back(Tr(text::BundleWritten, {fileName, std::to_string(size)}));
    result.Data.Set("file", TJsonValue::String(fileName));
    result.Data.Set("size", TJsonValue::Integer(static_cast<std::int64_t>(size)));
    return result;
}
