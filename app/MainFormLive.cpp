// The window's live parts: the connection test, the support bundle and the service state that
// follows the service control manager.
#include "VELKProbeAdminMain.h"

#include "MainFormControls.h"
#include "cli/SupportReport.h"
#include "platform/Platform.h"
#include "service/ConnectionTest.h"
#include "service/ServiceState.h"
#include "translation/DorTranslation.h"

#include <exception>

using namespace mainform;

namespace {
// Clears a flag on every way out of the scope that set it.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& Flag;
};
} // namespace

bool TMainForm::Busy() const {
    return TestingConnection || SavingSupportBundle || (Tool && Tool->Busy());
}

void TMainForm::TestConnectionButtonClick() {
    if (Busy()) return;
    const int localAddress = Form.ItemIndex(LocalIPComboBox);
    const TConnectionTarget target = ConnectionTargetOf(
        Form.Checked(RemoteRadioButton), Form.Text(ServerEdit), Form.Value(PortEdit),
        localAddress <= 0 ? std::string() : Form.Text(LocalIPComboBox));
    if (const std::string problem = ConnectionTargetProblem(target); !problem.empty()) {
        Platform().Gui->ShowMessage(problem);
        return;
    }
    TConnectionResult result;
    {
        const TFlagScope testing(TestingConnection);
        ActionList1Update(); // the buttons say at once that nothing else may start
        std::string shown;
        const auto progress = [&](TConnectionStage stage, const std::string& address,
                                  std::uint64_t elapsedMs) {
            std::string line = ConnectionProgressText(stage, address, elapsedMs);
            if (line != shown) Form.SetCaption(TestConnectionLabel, shown = std::move(line));
            Platform().Gui->ProcessMessages();
        };
        try {
            result = TestConnection(*Platform().Sockets, *Platform().System, target, progress);
        } catch (...) {
            Form.SetCaption(TestConnectionLabel, "");
            throw;
        }
        Form.SetCaption(TestConnectionLabel, "");
    }
    const std::string text = ConnectionResultText(result, target);
    if (result.Outcome == TConnectionOutcome::Connected)
        Platform().Gui->ShowMessage(text);
    else
        Platform().Gui->ShowError(text);
}

void TMainForm::SupportBundleButtonClick() {
    if (Busy()) return;
    std::string fileName = "VELK Probe support.zip";
    if (!Platform().Shell->ChooseSaveFile(
            Form.Handle(), Translate("pas.probeadmin.bundle.savetitle", "Save support information"),
            Translate("pas.probeadmin.bundle.filetype", "Zip archives"), "zip", fileName))
        return;
    {
        const TFlagScope saving(SavingSupportBundle);
        ActionList1Update();
        const auto bar = Platform().Gui->CreateProgressWindow(
            Form.Handle(),
            Translate("pas.probeadmin.bundle.progress", "Saving support information..."), 0, 100,
            0);
        bar->Show();
        WriteSupportBundle(fileName, [&](const std::string&, int percent) {
            if (percent != bar->Position()) bar->SetPosition(percent);
            Platform().Gui->ProcessMessages();
        });
        bar->Close();
    }
    ActionList1Update();
    Platform().Gui->ShowMessage(SafeFormat(
        Translate("pas.probeadmin.bundle.saved",
                  "Support information saved to %s. It holds no access key; send it to support "
                  "with your request."),
        {fileName}));
}

void TMainForm::RefreshServiceState() {
    // A wait polls the service itself, and the workflow sets the flags when it ends.
    if (!Tool || Tool->Busy()) return;
    std::string state;
    try {
        const auto answer = QueryServiceState(ServiceName);
        ServiceInstalled = answer.has_value();
        // A start or stop under way counts as running: Stop waits for it, Start would be refused.
        ServiceRunning = answer && *answer != svc::ServiceStopped;
        state = ServiceStateText(answer);
    } catch (const std::exception&) {
        // Asked again in two seconds; no box each time.
        state = UnknownServiceStateText();
    }
    Form.SetCaption(
        ServiceStateLabel,
        SafeFormat(Translate("pas.probeadmin.servicestate", "Current state: %s"), {state}));
}
