#pragma once

#include <deque>
#include <filesystem>
#include <optional>

#include "shell/FilePicker.h"

namespace lexmoor::fakes {

// Answers each pick with the next queued answer (none: cancelled), and notes what it was asked.
class FakeFilePicker final : public app::FilePicker {
  public:
    std::deque<std::optional<std::filesystem::path>> answers;
    int calls = 0;
    QString lastMessage;
    QString lastPrompt;

    std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                      const QString& prompt) override {
        ++calls;
        lastMessage = message;
        lastPrompt = prompt;
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::filesystem::path> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace lexmoor::fakes
