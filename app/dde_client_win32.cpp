#include "app/dde_client.h"

#include <ddeml.h>
#include <shellapi.h>

#include "app/dde_execute.h"
#include "app/dde_server.h"
#include "ui/handles.h"

namespace {

constexpr int kConnectRetries = 20;
constexpr DWORD kRetryDelayMs = 50;

// DDEML requires a callback, but a client that ignores asynchronous completions has nothing to
// answer.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// A client-only DDEML instance with the service and topic names.
class DdeClient {
public:
    DdeClient() {
        if (DdeInitializeA(&instance_, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
            instance_ = 0;
            return;
        }
        service_ = ui::DdeString(instance_, kDdeService);
        topic_ = ui::DdeString(instance_, kDdeTopic);
    }
    ~DdeClient() {
        if (!instance_) return;
        // The strings go before their instance.
        service_.reset();
        topic_.reset();
        DdeUninitialize(instance_);
    }
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    bool Valid() const { return instance_ && service_ && topic_; }
    HCONV Connect() const { return DdeConnect(instance_, service_.get(), topic_.get(), nullptr); }
    UINT LastError() const { return instance_ ? DdeGetLastError(instance_) : DMLERR_SYS_ERROR; }

private:
    DWORD instance_ = 0;
    ui::DdeString service_;
    ui::DdeString topic_;
};

}  // namespace

UINT SendExecuteToNewInstance(const std::string& command, const char* program) {
    DdeClient client;
    if (!client.Valid()) return client.LastError();
    HCONV conversation = client.Connect();
    if (!conversation) {
        // DdeGetLastError clears the error it returns, so it is read once and kept.
        const UINT error = client.LastError();
        // Every running instance refused (or none runs): start one that waits.
        if (error != DMLERR_NO_CONV_ESTABLISHED) return error;
        char self[MAX_PATH] = {};
        if (!program) {
            const DWORD n = GetModuleFileNameA(nullptr, self, sizeof(self));
            // A result equal to the buffer size means that the path was cut.
            if (n == 0 || n >= sizeof(self)) return DMLERR_SYS_ERROR;
            program = self;
        }
        const auto started = reinterpret_cast<INT_PTR>(
            ShellExecuteA(nullptr, nullptr, program, "/v", nullptr, SW_SHOWDEFAULT));
        if (started <= 32) return static_cast<UINT>(started);
        // The new process needs time to register its service: 20 tries, each after 50 ms, give it
        // at least a second.
        for (int i = 0; i < kConnectRetries && !conversation; ++i) {
            Sleep(kRetryDelayMs);
            conversation = client.Connect();
        }
        if (!conversation) return client.LastError();
        // The refused attempts left their error behind: the result is the
        // transaction's own.
        client.LastError();
    }
    // The extra byte sends the terminating NUL too. With TIMEOUT_ASYNC the call returns without
    // waiting for the server's answer.
    DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<char*>(command.c_str())),
                         static_cast<DWORD>(command.size() + 1), conversation, nullptr, 0, XTYP_EXECUTE,
                         TIMEOUT_ASYNC, nullptr);
    return client.LastError();
}

UINT SendToNewInstance(const StringList& files, const char* program) {
    // BuildOpenExecute gives an empty string for no names, so nothing is connected or started for
    // it.
    if (files.Empty()) return DMLERR_INVALIDPARAMETER;
    return SendExecuteToNewInstance(BuildOpenExecute(files), program);
}
