// Components: counted objects behind interfaces, made by class identifier, and streams.
#pragma once

#include "platform/Errors.h"
#include "platform/Types.h"

#include <array>
#include <atomic>
#include <concepts>
#include <span>
#include <utility>
#include <vector>

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    std::array<BYTE, 8> Data4{};
    bool operator==(const GUID&) const = default;
};
using CLSID = GUID;

// The root of every interface, which derives from it virtually. The object goes with its last reference.
class IUnknown {
public:
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;

    void AddRef() { ++m_references; }
    void Release();

    // Another interface of the same object, or null.
    template <typename Interface>
    Interface* QueryInterface()
    {
        return dynamic_cast<Interface*>(this);
    }

protected:
    IUnknown() = default;
    virtual ~IUnknown() = default;

private:
    std::atomic<int> m_references = 0;
};

// Holds one reference. Made from a plain pointer, it adds a reference of its own.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <std::derived_from<T> Derived>
    ComPtr(const ComPtr<Derived>& other) : ComPtr(other.Get())
    {
    }
    ~ComPtr()
    {
        if (m_object)
            m_object->Release();
    }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const ComPtr&) const = default;
    void Reset() { *this = nullptr; }

    // Another interface of the same object; null when it has none such, or when this is null.
    template <typename Interface>
    ComPtr<Interface> As() const
    {
        return m_object ? m_object->template QueryInterface<Interface>() : nullptr;
    }

private:
    T* m_object = nullptr;
};

// Makes an object of a class that implements interfaces.
template <typename Class, typename... Arguments>
ComPtr<Class> MakeComObject(Arguments&&... arguments)
{
    return new Class(std::forward<Arguments>(arguments)...);
}

constexpr DWORD COINIT_MULTITHREADED = 0;
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

// Components work on any thread and need no set-up, so these two cannot fail.
HRESULT CoInitializeEx(DWORD model);
void CoUninitialize();

// REGDB_E_CLASSNOTREG for an unknown class, E_NOINTERFACE when the class lacks the interface.
HRESULT CoCreateInstance(const CLSID& clsid, ComPtr<IUnknown>& object);

template <typename Interface>
HRESULT CoCreateInstance(const CLSID& clsid, ComPtr<Interface>& object)
{
    ComPtr<IUnknown> unknown;
    const HRESULT result = CoCreateInstance(clsid, unknown);
    object = unknown.As<Interface>();
    return FAILED(result) || object ? result : E_NOINTERFACE;
}

constexpr DWORD STGC_DEFAULT = 0;

class IStream : public virtual IUnknown {
public:
    // Reads on from the last read or write; the count is less than asked for only at the end.
    virtual std::size_t Read(std::span<BYTE> buffer) = 0;
    virtual HRESULT Write(std::span<const BYTE> bytes) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
};

// A stream that owns a block of memory, standing at its start.
HRESULT CreateStreamOnHGlobal(std::vector<BYTE> block, ComPtr<IStream>& stream);
