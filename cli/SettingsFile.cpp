/*
 * Converts settings between the edit fields and JSON. ShownSettings and ExportedSettings build
 * objects from the fields in ProbeSettings order. ChangeFromFile turns a parsed settings file back
 * into a TSettingsChange through ParseSetting, so a file's values pass the same checks as set's
 * arguments. Refusals carry the file name and, where the parser or a value gives one, the line and
 * column.
 */
#include "SettingsFile.h"

#include "ConfigTexts.h"
#include "settings/ProbeDefaults.h"

namespace {
TJsonValue ValueOf(const TProbeSetting& setting, const TProbeEdit& fields) {
    const std::string value = setting.Read(fields);
    // Number settings are written as JSON integers; std::stoll throws if the value read holds no
    // number.
    return setting.IsNumber() ? TJsonValue::Integer(std::stoll(value)) : TJsonValue::String(value);
}

// TrailingText and None both end on the trailing-text message.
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

TJsonValue ShownSettings(const TProbeEdit& fields) {
    TJsonValue json = TJsonValue::Object();
    for (const TProbeSetting& setting : ProbeSettings) {
        if (!setting.Takes(settinguse::Shown)) continue;
        // Shows only whether the stored secret reads other than "0", never its value.
        if (setting.Kind == TSettingKind::Secret)
            json.Set(setting.Name,
                     TJsonValue::String(setting.Read(fields) != "0" ? "set" : "not set"));
        else
            json.Set(setting.Name, ValueOf(setting, fields));
    }
    return json;
}

TJsonValue ExportedSettings(const TProbeEdit& fields) {
    TJsonValue json = TJsonValue::Object();
    json.Set("format", TJsonValue::String(SettingsFileFormat));
    json.Set("version", TJsonValue::Integer(SettingsFileVersion));
    // Format and version come first, ahead of the settings in ProbeSettings order.
    for (const TProbeSetting& setting : ProbeSettings)
        // A file carries the key's hash; a key is only read from one.
        if (setting.Takes(settinguse::File) && setting.Kind != TSettingKind::Secret)
            json.Set(setting.Name, ValueOf(setting, fields));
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
    // The version must be an integer equal to SettingsFileVersion. A missing, non-integer or
    // different version refuses the whole file, as does a wrong format.
    if (!format || format->Kind() != TJsonValue::TKind::String ||
        format->Text() != SettingsFileFormat || !version ||
        version->AsInteger() != SettingsFileVersion)
        return TFileRefusal{"", Tr(text::NotSettingsFile, {fileName})};
    for (const auto& [name, value] : document->Members()) {
        if (name == "format" || name == "version") continue;
        // Without --with-identity, the Id and GID are dropped and reported only through
        // identitySkipped; the other members are still read.
        if ((name == IdName || name == GIdName) && !withIdentity) {
            identitySkipped = true;
            continue;
        }
        // Numbers are JSON numbers; a text of digits is taken for them too.
        const TProbeSetting* setting = FindProbeSetting(name);
        std::string valueText;
        if (value.Kind() == TJsonValue::TKind::String) {
            valueText = value.Text();
        } else if (setting && setting->IsNumber() && value.AsInteger()) {
            valueText = std::to_string(*value.AsInteger());
        } else if (setting) {
            return TFileRefusal{
                name, At(fileName, value.Line, value.Column,
                         Tr(setting->IsNumber() ? text::BadTextOrNumber : text::ExpectedText))};
        }
        // Checked as settinguse::File, so a repeated setting or a port conflict is refused at the
        // member's own line and column.
        if (auto refused = ParseSetting(name, valueText, settinguse::File, change))
            return TFileRefusal{name, At(fileName, value.Line, value.Column, *refused)};
    }
    // Both forms of the access key would leave one of them unsaid.
    if (change.Find("access-key") && change.Find(AccessKeyHashName))
        return TFileRefusal{AccessKeyHashName, Tr(text::KeyAndHash, {fileName})};
    return std::nullopt;
}
