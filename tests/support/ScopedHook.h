#pragma once

#include <QList>

#include <functional>
#include <type_traits>
#include <utility>

// Puts a process-wide hook (a fault, a resolver, a recorder) in place through its setter while
// it lives. At the end the empty hook goes back, or, when a getter was given, the hook that was
// in place before, so scopes nest:
//     const ScopedHook locked(DosFs::setFolderReadFault, [](const QString &) { return EACCES; });
//     const ScopedHook full(FileCopyFaults::install, {.write = [](qint64) { return ENOSPC; }});
template<typename Param>
class ScopedHook
{
public:
    using Hook = std::remove_cvref_t<Param>;
    using Setter = void (*)(Param);

    ScopedHook(Setter set, std::type_identity_t<Hook> hook) : m_set(set) { m_set(std::move(hook)); }
    template<typename Getter>
    ScopedHook(Getter current, Setter set, std::type_identity_t<Hook> hook)
        : m_set(set), m_previous(current())
    {
        m_set(std::move(hook));
    }
    ~ScopedHook() { m_set(std::move(m_previous)); }

    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    Setter m_set;
    Hook m_previous{};
};

// Records every request a hook of the form bool(const Request &) is asked while it lives and
// answers each with a fixed result; the hook in place before returns afterwards.
template<typename Request>
class HookRecorder
{
public:
    using Hook = std::function<bool(const Request &)>;

    HookRecorder(Hook (*current)(), void (*set)(Hook), bool answer)
        : m_scope(current, set, [this, answer](const Request &request) {
              m_requests.append(request);
              return answer;
          })
    {
    }

    const QList<Request> &requests() const { return m_requests; }

private:
    QList<Request> m_requests;
    ScopedHook<Hook> m_scope; // ends first, before the requests it appends to
};
