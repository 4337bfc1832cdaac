#pragma once

#include <exception>
#include <memory>
#include <source_location>

#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace qor {

/// How a failure travels inside the module. It knows where it was raised, and its message says what failed; `what()`
/// is the name of its class.
class Exception : public std::exception {
public:
    using Where = std::source_location;

    explicit Exception(WString message, Where where = Where::current());
    Exception(const Exception& other);
    Exception& operator=(const Exception&) = delete;

    virtual void GetDescription(WString& description) const;
    [[noreturn]] virtual void Rethrow() const = 0;
    virtual std::unique_ptr<Exception> Clone() const = 0;

    /// Relative to `src/`.
    std::string_view File() const;
    uint32_t Line() const { return where_.line(); }
    const WString& Message() const { return message_; }

    /// The failure that led to this one, or null.
    const Exception* Attached() const { return attached_.get(); }
    void Attach(const Exception& cause) { attached_ = cause.Clone(); }

private:
    Where where_;
    WString message_;
    std::unique_ptr<Exception> attached_;
};

/// Gives a class, which names itself as `Name`, the operations that must know its type.
template <class Class, class Base>
class ExceptionBase : public Base {
public:
    using Base::Base;

    const char* what() const noexcept override { return Class::Name; }
    [[noreturn]] void Rethrow() const override { throw Self(); }
    std::unique_ptr<Exception> Clone() const override { return std::make_unique<Class>(Self()); }

private:
    const Class& Self() const { return static_cast<const Class&>(*this); }
};

struct CheckFailedException : ExceptionBase<CheckFailedException, Exception> {
    static constexpr const char* Name = "CheckFailedException";
    explicit CheckFailedException(WString message, Where where = Where::current())
        : ExceptionBase(std::move(message), where) {}
};

struct RuntimeError : ExceptionBase<RuntimeError, Exception> {
    static constexpr const char* Name = "RuntimeError";
    using ExceptionBase::ExceptionBase;
};

class BadQueryInterfaceException : public ExceptionBase<BadQueryInterfaceException, Exception> {
public:
    static constexpr const char* Name = "BadQueryInterfaceException";
    BadQueryInterfaceException(InterfaceId id, Where where)
        : ExceptionBase(u"the object has no such interface", where), id_(id) {}
    void GetDescription(WString& description) const override;

private:
    InterfaceId id_;
};

/// A failure that leaves the module with its own result.
class ResultCodeException : public ExceptionBase<ResultCodeException, Exception> {
public:
    static constexpr const char* Name = "ResultCodeException";
    ResultCodeException(ResultCode result, WString message, Where where = Where::current())
        : ExceptionBase(std::move(message), where), result_(result) {}

    void GetDescription(WString& description) const override;
    ResultCode Result() const { return result_; }

private:
    ResultCode result_;
};

struct CheckResultFailedException : ExceptionBase<CheckResultFailedException, ResultCodeException> {
    static constexpr const char* Name = "CheckResultFailedException";
    using ExceptionBase::ExceptionBase;
};

struct InvalidArgumentException : ExceptionBase<InvalidArgumentException, ResultCodeException> {
    static constexpr const char* Name = "InvalidArgumentException";
    explicit InvalidArgumentException(WString message, Where where = Where::current())
        : ExceptionBase(result::InvalidArgument, std::move(message), where) {}
};

struct SystemException : ExceptionBase<SystemException, ResultCodeException> {
    static constexpr const char* Name = "SystemException";
    using ExceptionBase::ExceptionBase;
};

namespace detail {

/// A failure to obtain the object that an interface id or a class id stands for.
class ObjectUnavailableException : public ResultCodeException {
public:
    ObjectUnavailableException(uint32_t id, ResultCode result, WString message, Where where)
        : ResultCodeException(result, std::move(message), where), id_(id) {}
    void GetDescription(WString& description) const override;

private:
    uint32_t id_;
};

}  // namespace detail

struct GetInterfaceException : ExceptionBase<GetInterfaceException, detail::ObjectUnavailableException> {
    static constexpr const char* Name = "GetInterfaceException";
    GetInterfaceException(InterfaceId id, ResultCode result, Where where = Where::current())
        : ExceptionBase(id, result, u"no such service", where) {}
};

struct CreateInstanceException : ExceptionBase<CreateInstanceException, detail::ObjectUnavailableException> {
    static constexpr const char* Name = "CreateInstanceException";
    CreateInstanceException(uint32_t id, ResultCode result, Where where = Where::current())
        : ExceptionBase(id, result, u"the object cannot be made", where) {}
};

namespace contract {

struct RequireViolation : ExceptionBase<RequireViolation, Exception> {
    static constexpr const char* Name = "RequireViolation";
    using ExceptionBase::ExceptionBase;
};

struct InvariantViolation : ExceptionBase<InvariantViolation, Exception> {
    static constexpr const char* Name = "InvariantViolation";
    using ExceptionBase::ExceptionBase;
};

struct EnsureViolation : ExceptionBase<EnsureViolation, Exception> {
    static constexpr const char* Name = "EnsureViolation";
    using ExceptionBase::ExceptionBase;
};

}  // namespace contract

/// "CheckResultFailedException - a call failed: 0x80000046 (Invalid argument). At qor/example.cpp(12) "
WString GetExceptionDisplayText(const Exception& exception);

/// The file of `where`, relative to `src/`.
std::string_view SourceFile(const std::source_location& where);

}  // namespace qor
