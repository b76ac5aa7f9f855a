#pragma once

#include <QString>

// JSON helpers without widgets. The picture helper of this family (GetFrom) lives with the other
// image helpers in gui/framework/HelperImage.h.
namespace THelperJson {

// Reads the error text out of the body of a failed server request. A body that starts with "<"
// (an HTML or XML error page) is the text itself; a JSON object gives the text of its member
// "error". Anything else (no text, not JSON, another JSON type, no "error" member) answers
// false. text is cleared first. Never raises.
bool TryGetErrorText(const QString &response, QString &text);

} // namespace THelperJson
