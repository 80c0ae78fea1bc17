#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// Which adapter reads a writing application. Stored as the case name.
enum class AdapterType {
    word,
    scrivener,
    pages,
    ulysses,
    browser,
    libreOffice,
    obsidian,
    googleDocs,
    generic,
};

template <>
struct EnumTable<AdapterType> {
    static constexpr std::array entries{
        EnumEntry<AdapterType>{AdapterType::word, "word", "Microsoft Word"},
        EnumEntry<AdapterType>{AdapterType::scrivener, "scrivener", "Scrivener"},
        EnumEntry<AdapterType>{AdapterType::pages, "pages", "Pages"},
        EnumEntry<AdapterType>{AdapterType::ulysses, "ulysses", "Ulysses"},
        EnumEntry<AdapterType>{AdapterType::browser, "browser", "Browser"},
        EnumEntry<AdapterType>{AdapterType::libreOffice, "libreOffice", "LibreOffice"},
        EnumEntry<AdapterType>{AdapterType::obsidian, "obsidian", "Obsidian"},
        EnumEntry<AdapterType>{AdapterType::googleDocs, "googleDocs", "Google Docs"},
        EnumEntry<AdapterType>{AdapterType::generic, "generic", "Generic"},
    };
};

// Adapters that deliver a document's word count: Word and Pages read it from the
// application, Google Docs receives it through the service.
constexpr bool supportsWordCount(AdapterType type) {
    return type == AdapterType::word || type == AdapterType::pages ||
           type == AdapterType::googleDocs;
}

// Google Docs counts arrive through the service integration, not from an application on this
// machine.
constexpr bool isIntegrationOnly(AdapterType type) {
    return type == AdapterType::googleDocs;
}

}  // namespace lexmoor
