#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
class GlassToggle;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

// The post editor's text area. Whatever is pasted or dropped goes through the post-body
// reader (HTML) or the plain-text split (other text); images and file lists are ignored, and
// no resource is ever loaded.
class PostTextEdit final : public QTextEdit {
    Q_OBJECT

  public:
    explicit PostTextEdit(QWidget* parent = nullptr);

    // The format typed text starts with: the body style's family and size.
    static QTextCharFormat baseFormat();

    int resourceRequestsForTesting() const { return resourceRequests_; }

  Q_SIGNALS:
    // The desktop's bold, italic or underline keys (Ctrl+B, Ctrl+I, Ctrl+U) were pressed here;
    // the editor answers them as its toolbar's buttons.
    void formatKeyPressed(QKeySequence::StandardKey key);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void insertLinks(QTextCursor& cursor, const QStringList& links, const QString& text);

    int resourceRequests_ = 0;
};

// The content of the "New post" sheet: a plain title, a formatting toolbar, the rich-text body,
// the word counter, "Public", Cancel and Publish. Publishing sends the body's fragment with
// AppState::createPost; success closes the sheet, a failure keeps everything typed and shows
// the message in red. Closing the sheet meanwhile does not stop the post. Cancel, Escape or the
// window's close with a title or body that differs from what the editor opened with ask first
// ("Discard this post?", Keep Editing the default); an untouched editor closes at once. Openers
// reload their posts when the sheet closes (QDialog::finished).
class PostEditorView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr qsizetype kWordLimit = 1500;

    explicit PostEditorView(AppState& state, QWidget* parent = nullptr);

    // Opens the editor in its branded sheet, window-modal over `parent`; the sheet deletes
    // itself when closed.
    static design::BrandedSheet* present(AppState& state, QWidget* parent);

    QLineEdit& titleField() const { return *title_; }
    PostTextEdit& editor() const { return *editor_; }
    QLabel& counterLabel() const { return *counter_; }
    QLabel& messageLabel() const { return *message_; }
    design::GlassToggle& publicToggle() const { return *public_; }
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& publishButton() const { return *publish_; }
    QFontComboBox& familyPicker() const { return *family_; }
    QComboBox& sizePicker() const { return *size_; }

    qsizetype wordCount() const;
    bool canSave() const;
    bool isSaving() const { return isSaving_; }
    const QString& visibility() const { return visibility_; }
    const std::optional<QString>& message() const { return messageText_; }

    // The toolbar's actions, on the selection (or what is typed next without one).
    void setFamily(const QString& family);
    void setSize(double points);
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void toggleStrikethrough();
    void setColour(const QColor& colour);
    void toggleSuperscript();
    void toggleSubscript();
    // A web address (http or https) on the selection, or inserted as its own text without
    // one; anything else is ignored.
    void setLink(const QString& address);
    void setAlignment(Qt::Alignment alignment);
    void indent();
    void outdent();

    void publish();
    // Cancel, Escape and the window's close: closes at once when nothing would be lost (nothing
    // typed or changed, or the post already on its way), else asks first.
    void requestClose();
    // The title or the body (its formatting included) differs from what the editor opened with.
    bool isChanged() const;
    // The open "Discard this post?" question (or a quit's "Discard the post and quit?"), if any.
    design::BrandedSheet* discardQuestion() const { return discardQuestion_; }
    // The application is quitting: as requestClose(), but the answer says whether the quit may
    // go on; true at once when nothing would be lost, else the writer's answer to "Discard the
    // post and quit?" (Discard and Quit closes the editor and answers true, Keep Editing keeps
    // it and answers false). An open "Discard this post?" gives way to it.
    void askBeforeQuit(std::function<void(bool mayQuit)> answer);

    // Why a body written as `fragment` can't be published, or nothing when it can: the reader
    // would read it only in part (or, past its size limit, as the empty body), or a body view
    // would show it cut.
    static std::optional<QString> publishRefusal(const QString& fragment);

  Q_SIGNALS:
    // Published, or cancelled: the sheet closes.
    void finished();

  protected:
    // The sheet's close by the window manager goes through requestClose().
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // `quitting`: the question a quit raises, whose answer says that it quits.
    void askToDiscard(bool quitting);
    void closeNow();
    QWidget* makeToolbar();
    void mergeFormat(const QTextCharFormat& format);
    void setBaseline(QTextCharFormat::VerticalAlignment alignment);
    void askForLink();
    void sync();

    AppState& state_;
    QString visibility_ = QStringLiteral("public");
    bool isSaving_ = false;
    std::optional<QString> messageText_;
    // What the editor opened with, to tell a changed post from an untouched one.
    QString openedTitle_;
    QString openedBody_;
    // Set once the sheet is to close, so its own close passes without a question.
    bool closing_ = false;
    QPointer<design::BrandedSheet> discardQuestion_;
    bool discardQuestionQuits_ = false;

    QLineEdit* title_;
    PostTextEdit* editor_;
    QFontComboBox* family_ = nullptr;
    QComboBox* size_ = nullptr;
    QLabel* counter_;
    design::GlassToggle* public_;
    design::BrandButton* cancel_;
    design::BrandButton* publish_;
    QLabel* message_;
};

}  // namespace lexmoor::app::screens
