#include "SettingsFile.h"

#include "ConfigTexts.h"
#include "settings/ProbeDefaults.h"

namespace {
std::string OutgoingIpOf(const TQelOptionsProbe& settings) {
    return settings.LocalIP == AutomaticLocalIP ? "auto" : settings.LocalIP;
}

// The members both forms share, in the order of set's names.
TJsonValue Common(const TQelOptionsProbe& settings) {
    TJsonValue json = TJsonValue::Object();
    json.Set("name", TJsonValue::String(settings.Name));
    json.Set("reconnect-time", TJsonValue::Integer(settings.ReconnectTime));
    json.Set("mode", TJsonValue::String(settings.IsLocalProbe ? "local" : "remote"));
    json.Set("server", TJsonValue::String(settings.Server));
    json.Set("port", TJsonValue::String(settings.ServerPort));
    return json;
}

void Rest(const TQelOptionsProbe& settings, TJsonValue& json) {
    json.Set("gid", TJsonValue::String(settings.GId));
    json.Set("id", TJsonValue::Integer(settings.Id));
    json.Set("outgoing-ip", TJsonValue::String(OutgoingIpOf(settings)));
    json.Set("data-path", TJsonValue::String(settings.DataPath));
    json.Set("language", TJsonValue::String(settings.LanguageFile));
}

const TConfigText& ProblemText(TJsonProblem problem) {
    switch (problem) {
    case TJsonProblem::Utf16:
        return text::JsonUtf16;
    case TJsonProblem::UnexpectedEnd:
        return text::JsonEnd;
    case TJsonProblem::ExpectedValue:
        return text::JsonValue;
    case TJsonProblem::ExpectedName:
        return text::JsonName;
    case TJsonProblem::ExpectedColon:
        return text::JsonColon;
    case TJsonProblem::ExpectedComma:
        return text::JsonComma;
    case TJsonProblem::DuplicateName:
        return text::JsonDuplicate;
    case TJsonProblem::BadLiteral:
        return text::JsonLiteral;
    case TJsonProblem::BadNumber:
        return text::JsonNumber;
    case TJsonProblem::ControlCharacter:
        return text::JsonControl;
    case TJsonProblem::BadEscape:
        return text::JsonEscape;
    case TJsonProblem::UnsupportedEscape:
        return text::JsonUnsupported;
    case TJsonProblem::TooDeep:
        return text::JsonDeep;
    case TJsonProblem::TrailingText:
    case TJsonProblem::None:
        break;
    }
    return text::JsonTrailing;
}

std::string At(const std::string& fileName, std::size_t line, std::size_t column,
               const std::string& message) {
    return Tr(text::FilePosition,
              {fileName, std::to_string(line), std::to_string(column), message});
}
} // namespace

TJsonValue ShownSettings(const TQelOptionsProbe& settings) {
    TJsonValue json = Common(settings);
    json.Set("access-key", TJsonValue::String(settings.PasswordHash ? "set" : "not set"));
    Rest(settings, json);
    return json;
}

TJsonValue ExportedSettings(const TQelOptionsProbe& settings) {
    TJsonValue json = TJsonValue::Object();
    json.Set("format", TJsonValue::String(SettingsFileFormat));
    json.Set("version", TJsonValue::Integer(SettingsFileVersion));
    const TJsonValue common = Common(settings);
    for (const auto& [name, value] : common.Members())
        json.Set(name, value);
    json.Set("access-key-hash", TJsonValue::Integer(settings.PasswordHash));
    Rest(settings, json);
    return json;
}

std::optional<TFileRefusal> ChangeFromFile(const std::string& fileName, const std::string& bytes,
                                           bool withIdentity, TSettingsChange& change,
                                           bool& identitySkipped) {
    identitySkipped = false;
    TJsonError error;
    const std::optional<TJsonValue> document = ParseJson(bytes, error);
    if (!document)
        return TFileRefusal{"",
                            At(fileName, error.Line, error.Column, Tr(ProblemText(error.Problem)))};
    if (document->Kind() != TJsonValue::TKind::Object)
        return TFileRefusal{"",
                            At(fileName, document->Line, document->Column, Tr(text::JsonObject))};
    const TJsonValue* format = document->Find("format");
    const TJsonValue* version = document->Find("version");
    if (!format || format->Kind() != TJsonValue::TKind::String ||
        format->Text() != SettingsFileFormat || !version ||
        version->AsInteger() != SettingsFileVersion)
        return TFileRefusal{"", Tr(text::NotSettingsFile, {fileName})};
    for (const auto& [name, value] : document->Members()) {
        if (name == "format" || name == "version") continue;
        if ((name == "id" || name == "gid") && !withIdentity) {
            identitySkipped = true;
            continue;
        }
        std::string valueText;
        if (value.Kind() == TJsonValue::TKind::String) {
            valueText = value.Text();
        } else if (value.AsInteger()) {
            valueText = std::to_string(*value.AsInteger());
        } else {
            return TFileRefusal{name,
                                At(fileName, value.Line, value.Column, Tr(text::BadTextOrNumber))};
        }
        if (auto refused = ParseSetting(name, valueText, change, true))
            return TFileRefusal{name, At(fileName, value.Line, value.Column, *refused)};
    }
    return std::nullopt;
}
