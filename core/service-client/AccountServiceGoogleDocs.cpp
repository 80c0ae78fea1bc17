#include <utility>

#include "community/GoogleDocsDocument.h"
#include "model/Json.h"
#include "service-client/AccountService.h"

namespace lexmoor {
namespace {

constexpr const char* kGoogleDocsPath = "/v1/integrations/google-docs";

}  // namespace

AccountService::GoogleDocsPairing AccountService::requestGoogleDocsPairing(std::stop_token stop) {
    // The service expects a JSON body, so an empty object goes out with its content type.
    auto reply = api_->post<GoogleDocsPairingDTO>("/v1/integrations/google-docs/pairing",
                                                  json::Value::object(), stop);
    return {std::move(reply.code), std::move(reply.expiresAt)};
}

std::vector<GoogleDocsDocument> AccountService::googleDocsDocuments(std::stop_token stop) {
    const auto reply = api_->get<GoogleDocsDocumentsResponseDTO>(kGoogleDocsPath, stop);
    std::vector<GoogleDocsDocument> documents;
    documents.reserve(reply.documents.size());
    for (const auto& document : reply.documents) {
        documents.push_back(document.model());
    }
    return documents;
}

void AccountService::disconnectGoogleDocs(std::stop_token stop) {
    (void)api_->perform("DELETE", kGoogleDocsPath, std::nullopt, stop);
}

}  // namespace lexmoor
