#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace lexmoor {

// The engine's one error type: a case and the message that says what failed. Thrown as an
// exception; `what()` is the user-facing description, prefix and message.
class LexmoorError : public std::exception {
  public:
    enum class Case {
        databaseUnavailable,
        databaseCorrupt,
        notFound,
        invalidData,
        migrationFailed,
        permissionDenied,
        integrationUnavailable,
        exportFailed,
        importFailed,
        unsupported,
    };

    LexmoorError(Case errorCase, std::string message);

    static LexmoorError databaseUnavailable(std::string message) {
        return {Case::databaseUnavailable, std::move(message)};
    }
    static LexmoorError databaseCorrupt(std::string message) {
        return {Case::databaseCorrupt, std::move(message)};
    }
    static LexmoorError notFound(std::string message) {
        return {Case::notFound, std::move(message)};
    }
    static LexmoorError invalidData(std::string message) {
        return {Case::invalidData, std::move(message)};
    }
    static LexmoorError migrationFailed(std::string message) {
        return {Case::migrationFailed, std::move(message)};
    }
    static LexmoorError permissionDenied(std::string message) {
        return {Case::permissionDenied, std::move(message)};
    }
    static LexmoorError integrationUnavailable(std::string message) {
        return {Case::integrationUnavailable, std::move(message)};
    }
    static LexmoorError exportFailed(std::string message) {
        return {Case::exportFailed, std::move(message)};
    }
    static LexmoorError importFailed(std::string message) {
        return {Case::importFailed, std::move(message)};
    }
    static LexmoorError unsupported(std::string message) {
        return {Case::unsupported, std::move(message)};
    }

    Case errorCase() const noexcept { return case_; }
    const std::string& message() const noexcept { return message_; }
    // The case's prefix followed by the message, with nothing added.
    const std::string& errorDescription() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    static std::string_view prefix(Case errorCase) noexcept;

    friend bool operator==(const LexmoorError& a, const LexmoorError& b) noexcept {
        return a.case_ == b.case_ && a.message_ == b.message_;
    }

  private:
    Case case_;
    std::string message_;
    std::string description_;
};

}  // namespace lexmoor
