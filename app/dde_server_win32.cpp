#include "app/dde_server.h"

#include <vector>

namespace {

DdeServer* gServer = nullptr;  // the running server, for the callback

// The names that can be files: an empty pair of quotes names nothing.
StringList NonEmptyNames(const StringList& names) {
    StringList kept;
    for (size_t i = 0; i < names.Count(); ++i) {
        if (names[i][0]) kept.Add(names[i]);
    }
    return kept;
}

}  // namespace

bool DdeServer::Start(DdeServerHost* host) {
    if (instance_ || gServer) return false;
    host_ = host;
    gServer = this;
    if (DdeInitializeA(&instance_, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) {
        instance_ = 0;
        gServer = nullptr;
        return false;
    }
    service_ = ui::DdeString(instance_, kDdeService);
    topic_ = ui::DdeString(instance_, kDdeTopic);
    if (!service_ || !topic_ || !DdeNameService(instance_, service_.get(), nullptr, DNS_REGISTER)) {
        Stop();
        return false;
    }
    return true;
}

void DdeServer::Stop() {
    if (instance_) {
        if (service_) DdeNameService(instance_, service_.get(), nullptr, DNS_UNREGISTER);
        // The strings go before their instance.
        service_.reset();
        topic_.reset();
        DdeUninitialize(instance_);
    }
    instance_ = 0;
    if (gServer == this) gServer = nullptr;
}

HDDEDATA CALLBACK DdeServer::Callback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR) {
    return gServer ? gServer->Handle(type, topic, data) : nullptr;
}

HDDEDATA DdeServer::Handle(UINT type, HSZ topic, HDDEDATA data) {
    switch (type) {
    case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(
            static_cast<ULONG_PTR>(DdeCmpStringHandles(topic, topic_.get()) == 0 && host_->AcceptsConversation()));
    case XTYP_EXECUTE: {
        const DWORD size = DdeGetData(data, nullptr, 0, 0);
        if (size == 0 || size > kDdeExecuteMax) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        std::vector<char> text(size);
        const DWORD got = DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), size, 0);
        return Execute(text.data(), got < size ? got : size);
    }
    default:
        return nullptr;
    }
}

HDDEDATA DdeServer::Execute(const char* text, size_t length) {
    DdeOpenRequest request;
    if (!host_ || length == 0 ||
        !ParseDdeExecute(text, length, host_->DefaultAddToList(), host_->DefaultViewAll(), &request))
        return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    // Empty names would only empty the viewer's list: they do not count.
    request.names = NonEmptyNames(request.names);
    if (request.names.Empty()) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    return reinterpret_cast<HDDEDATA>(host_->OpenFromDde(request) ? DDE_FACK : DDE_FNOTPROCESSED);
}
