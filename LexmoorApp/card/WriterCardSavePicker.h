#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <optional>

namespace lexmoor::app::card {

// Where to save the card's PNG, asked modally; none when the writer cancels. The footer reaches
// the desktop's save dialog through this seam so tests can answer it.
class WriterCardSavePicker {
  public:
    virtual ~WriterCardSavePicker() = default;
    // `suggestedName` is proposed; new folders may be made and no file type is imposed.
    virtual std::optional<std::filesystem::path> chooseSaveLocation(
        const QString& suggestedName) = 0;
};

// The desktop's save dialog, run modally over `parent`.
class WriterCardSaveDialog final : public WriterCardSavePicker {
  public:
    explicit WriterCardSaveDialog(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> chooseSaveLocation(const QString& suggestedName) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace lexmoor::app::card
