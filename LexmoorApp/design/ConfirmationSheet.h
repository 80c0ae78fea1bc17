#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace lexmoor::app::design {

class BrandButton;
class BrandedSheet;

// What a confirmation says.
struct ConfirmationWords {
    // The sheet's title: "Delete this session?".
    QString question;
    // What the step acts on, named so that the writer knows which one it is.
    QString subject;
    // What the step does, and whether it can be undone.
    QString message;
    // The confirming button's label: "Delete".
    QString action;
};

// A confirmation sheet and its two buttons.
struct Confirmation {
    BrandedSheet* sheet = nullptr;
    BrandButton* confirm = nullptr;
    BrandButton* cancel = nullptr;
};

// The question a step that destroys data asks first, in the app's look: a branded sheet with
// `symbol` and the question as its title (wrapped, never elided), whose body names the subject
// in bold over the message, above the confirming button, in the destructive red, at the leading
// edge and Cancel, the prominent default, at the trailing edge. Cancel has the focus as the
// sheet opens, so Return cancels, as Escape does; only the confirming button accepts the sheet,
// and anything else rejects it. A screen reader hears the question as the sheet's name and the
// subject and message as its description. Made closed; it deletes itself once closed.
Confirmation makeConfirmation(const ConfirmationWords& words, std::string_view symbol,
                              QWidget* parent);

}  // namespace lexmoor::app::design
