#pragma once

#include <git2.h>

#include <QString>

#include <memory>

// Owning handles for the libgit2 objects the history reader uses, and the library's
// initialisation, which counts its users and so may be held by several threads at once.
namespace git {

template <class T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *object) const { Free(object); }
};

using Repository = std::unique_ptr<git_repository, Deleter<git_repository, git_repository_free>>;
using Commit = std::unique_ptr<git_commit, Deleter<git_commit, git_commit_free>>;
using Tree = std::unique_ptr<git_tree, Deleter<git_tree, git_tree_free>>;
using TreeEntry = std::unique_ptr<git_tree_entry, Deleter<git_tree_entry, git_tree_entry_free>>;
using Blob = std::unique_ptr<git_blob, Deleter<git_blob, git_blob_free>>;
using Reference = std::unique_ptr<git_reference, Deleter<git_reference, git_reference_free>>;

class Library
{
public:
    Library() { git_libgit2_init(); }
    ~Library() { git_libgit2_shutdown(); }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
};

// The last libgit2 error of this thread, as a sentence.
QString LastError();

QString OidText(const git_oid &oid);

} // namespace git
