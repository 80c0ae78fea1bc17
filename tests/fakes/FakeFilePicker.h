#pragma once

#include <QStringList>
#include <deque>
#include <filesystem>
#include <optional>

#include "shell/FilePicker.h"

namespace lexmoor::fakes {

// Answers each pick with the next queued answer of its kind (none: cancelled), and notes what
// it was asked.
class FakeFilePicker final : public app::FilePicker {
  public:
    using Answers = std::deque<std::optional<std::filesystem::path>>;

    // Folders.
    Answers answers;
    Answers fileAnswers;
    Answers saveAnswers;
    int calls = 0;
    int fileCalls = 0;
    int saveCalls = 0;
    QString lastMessage;
    QString lastPrompt;
    std::filesystem::path lastFolder;
    QStringList lastFilters;
    QString lastSuggestedName;

    std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                      const QString& prompt) override {
        ++calls;
        lastMessage = message;
        lastPrompt = prompt;
        return next(answers);
    }

    std::optional<std::filesystem::path> chooseFile(const QString& message, const QString& prompt,
                                                    const std::filesystem::path& folder,
                                                    const QStringList& nameFilters) override {
        ++fileCalls;
        lastMessage = message;
        lastPrompt = prompt;
        lastFolder = folder;
        lastFilters = nameFilters;
        return next(fileAnswers);
    }

    std::optional<std::filesystem::path> chooseSaveLocation(const QString& suggestedName) override {
        ++saveCalls;
        lastSuggestedName = suggestedName;
        return next(saveAnswers);
    }

  private:
    static std::optional<std::filesystem::path> next(Answers& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        std::optional<std::filesystem::path> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace lexmoor::fakes
