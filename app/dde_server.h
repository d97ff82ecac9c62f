// The DDE server through which the shell and other instances hand files to
// this one: service "Pixora 32", topic "System", execute strings as parsed
// by ParseDdeExecute. DDEML calls back on the thread that started it, from
// inside message dispatch.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include "app/dde_execute.h"
#include "ui/handles.h"

constexpr char kDdeService[] = "Pixora 32";
constexpr char kDdeTopic[] = "System";
// Executes larger than this are refused unread.
constexpr DWORD kDdeExecuteMax = 1024 * 1024;

// What the server asks of the program.
class DdeServerHost {
public:
    virtual bool AcceptsConversation() = 0;
    virtual bool DefaultAddToList() const = 0;
    virtual bool DefaultViewAll() const = 0;
    // Opens the request's names; they are never empty. False when they
    // brought in nothing (the host is left as it was).
    virtual bool OpenFromDde(const DdeOpenRequest& request) = 0;

protected:
    ~DdeServerHost() = default;
};

// One per process (the DDEML callback has no context of its own).
class DdeServer {
public:
    DdeServer() = default;
    ~DdeServer() { Stop(); }
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Initialises DDEML and registers the service; false when DDEML refused
    // (the program goes on without a server) or another server is running.
    bool Start(DdeServerHost* host);
    // Unregisters the service, frees the names and uninitialises.
    void Stop();
    bool Running() const { return instance_ != 0; }

    // The answer to one execute of `length` bytes: DDE_FACK when the host
    // took at least one of its names, else DDE_FNOTPROCESSED. Public so that
    // the bounds can be checked without a conversation.
    HDDEDATA Execute(const char* text, size_t length);

private:
    static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conversation, HSZ topic, HSZ service,
                                      HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);
    HDDEDATA Handle(UINT type, HSZ topic, HDDEDATA data);

    DdeServerHost* host_ = nullptr;
    DWORD instance_ = 0;
    ui::DdeString service_;
    ui::DdeString topic_;
};
