#include "internal/helpers/process_info/process_wrappers.h"

#include "qor/services.h"
#include "qor/text/cast.h"
#include "qor/trace.h"

namespace wd::helpers {

using namespace app_ctrl;

qor::objptr_t<IProcess> GetProcessByPID(uint32_t processId, IProcessMonitor& processes) {
    qor::objptr_t<IProcess> process;
    const qor::ResultCode answer = processes.GetProcessByPID(processId, process.put());
    if (qor::Failed(answer)) {
        qor::WString message = u"GetProcessByPID failed for pid: ";
        qor::FormatInteger(message, processId);
        throw qor::CheckResultFailedException(answer, std::move(message));
    }
    qor::Check(process);
    return process;
}

uint32_t GetProcessId(IProcess& process) {
    return qor::Fetch(process, &IProcess::GetId);
}

qor::objptr_t<IApplication> GetProcessApplication(IProcess& process) {
    return qor::Fetch(process, &IProcess::GetApplication);
}

uint64_t GetApplicationId(IApplication& application) {
    return qor::Fetch(application, &IApplication::GetId);
}

qor::objptr_t<IModule> GetExecutableModule(IApplication& application) {
    return qor::Fetch(application, &IApplication::GetExecutableModule);
}

qor::ResultCode TryIsAppSignedByTW(qor::ITracer* tracer, IApplication& application, bool& isSigned) {
    const auto traced = [&](const char* complaint, qor::ResultCode failure) {
        QOR_TRACE(tracer, qor::TraceLevel::Warning) << "wd::helpers::TryIsAppSignedByTW" << complaint << failure;
        return failure;
    };

    qor::objptr_t<IModule> module;
    qor::ResultCode answer = application.GetExecutableModule(module.put());
    if (qor::Failed(answer)) return traced(" GetExecutableModule failed: ", answer);

    ModuleSignatureInfo signature;
    answer = module->GetSignature(&signature);
    if (qor::Failed(answer)) return traced(" GetSignature failed: ", answer);

    const bool isTrusted = (signature.flags & ModuleSignatureInfo::Trusted) == ModuleSignatureInfo::Trusted;
    isSigned = isTrusted && signature.signer == u"Tarnwick Lab";
    return qor::result::Ok;
}

bool IsAppSignedByTW(qor::ITracer* tracer, IApplication& application) {
    bool isSigned = false;
    qor::CheckResult(TryIsAppSignedByTW(tracer, application, isSigned));
    return isSigned;
}

bool IsBrowserProcess(uint32_t processId, IProcessMonitor& processes, IBrowserDetector& detector) {
    uint8_t browserKind = 0;
    const qor::ResultCode answer = detector.DetectBrowser(GetProcessByPID(processId, processes).get(), &browserKind);
    if (answer == qor::result::NotFound) return false;
    qor::CheckResult(answer);
    return true;
}

ProcessCulture ExtractProcessCulture(uint32_t processId, IProcessMonitor& processes, IProcessCultureNameProvider& names,
                                     ICultureProvider& cultures) {
    const auto process = GetProcessByPID(processId, processes);
    const qor::WString name = qor::Fetch(names, &IProcessCultureNameProvider::GetCultureName, process.get());
    return qor::Fetch(cultures, &ICultureProvider::GetCulture, qor::text::WideToNarrow(name));
}

}  // namespace wd::helpers
