#include "service-client/AccountService.h"
#include "service-client/CommunityCalls.h"

namespace lexmoor {

using community::segment;

namespace {

std::vector<Post> models(const PostsResponseDTO& reply) {
    std::vector<Post> posts;
    posts.reserve(reply.posts.size());
    for (const auto& post : reply.posts) {
        posts.push_back(post.model());
    }
    return posts;
}

}  // namespace

std::vector<Post> AccountService::userPosts(const std::string& username, std::stop_token stop) {
    return models(api().get<PostsResponseDTO>("/v1/users/" + segment(username) + "/posts", stop));
}

std::vector<Post> AccountService::myPosts(std::stop_token stop) {
    return models(api().get<PostsResponseDTO>("/v1/me/posts", stop));
}

std::vector<Post> AccountService::discoverPosts(bool followingOnly, std::stop_token stop) {
    return models(api().get<PostsResponseDTO>(
        followingOnly ? "/v1/discover/posts?scope=following" : "/v1/discover/posts?scope=all",
        stop));
}

Post AccountService::post(const std::string& id, std::stop_token stop) {
    return api().get<PostEnvelopeDTO>("/v1/posts/" + segment(id), stop).post.model();
}

Post AccountService::createPost(const std::string& title, const std::string& body,
                                const std::string& visibility, std::stop_token stop) {
    const json::Value request = {{"title", title}, {"body", body}, {"visibility", visibility}};
    return api().post<PostEnvelopeDTO>("/v1/me/posts", request, stop).post.model();
}

Post AccountService::updatePost(const std::string& id, const std::optional<std::string>& title,
                                const std::optional<std::string>& body,
                                const std::optional<std::string>& visibility,
                                std::stop_token stop) {
    json::Value request = json::Value::object();
    if (title) {
        request["title"] = *title;
    }
    if (body) {
        request["body"] = *body;
    }
    if (visibility) {
        request["visibility"] = *visibility;
    }
    return api().patch<PostEnvelopeDTO>("/v1/me/posts/" + segment(id), request, stop).post.model();
}

void AccountService::deletePost(const std::string& id, std::stop_token stop) {
    api().perform("DELETE", "/v1/me/posts/" + segment(id), std::nullopt, stop);
}

AccountService::LikeState AccountService::likePost(const std::string& id, std::stop_token stop) {
    const auto reply = APIClient::decode<LikeResponseDTO>(
        api().perform("POST", "/v1/posts/" + segment(id) + "/like", std::nullopt, stop));
    return {reply.liked, reply.likes};
}

std::vector<PostComment> AccountService::comments(const std::string& postID, std::stop_token stop) {
    const auto reply =
        api().get<CommentsResponseDTO>("/v1/posts/" + segment(postID) + "/comments", stop);
    std::vector<PostComment> result;
    result.reserve(reply.comments.size());
    for (const auto& comment : reply.comments) {
        result.push_back(comment.model());
    }
    return result;
}

PostComment AccountService::addComment(const std::string& postID, const std::string& body,
                                       std::stop_token stop) {
    const json::Value request = {{"body", body}};
    return api()
        .post<CommentEnvelopeDTO>("/v1/posts/" + segment(postID) + "/comments", request, stop)
        .comment.model();
}

void AccountService::reportPost(const std::string& id, const std::string& reason,
                                std::stop_token stop) {
    const json::Value request = {{"reason", reason}};
    api().post<ReportResponseDTO>("/v1/posts/" + segment(id) + "/report", request, stop);
}

}  // namespace lexmoor
