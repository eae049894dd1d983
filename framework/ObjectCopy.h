#pragma once
// Deep copies of records. An object reached twice within one copy is copied once and shared in the copy
// as it was in the source, and reference cycles end.
//
// What a copy does with each kind of value:
// - numbers, flags, enumerations, texts and other plain values: copied as they are;
// - std::shared_ptr<T> (a reference): null stays null; an object already reached gives its copy; otherwise
//   a new object, entered in the identity map before its contents are copied: a std::vector gets the
//   same length and each element copied in order, a record (CopyRecord) is default-made and each listed
//   field copied, any other type is copy-constructed;
// - std::vector<T> held by value: a new vector with each element copied;
// - a record held by value: default-made, then each listed field copied.
// A record lists its fields (its own and the inherited ones it wants copied) in `CopyFields`:
//   static constexpr auto CopyFields = std::make_tuple(&Row::listColor, &Row::name);
// A field whose source value is a null reference is skipped, so the copy keeps what its constructor put
// there. Copies are made of the static type: a reference to a derived object copies the base part only.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

/// The identity map of one copy: each source object reached so far -> its copy.
using ObjectCopyMap = std::unordered_map<const void*, std::shared_ptr<void>>;

/// A record copied field by field: it lists its fields as member pointers in `CopyFields`.
template <class T>
concept CopyRecord = requires { T::CopyFields; };

/// Deep copy operations (static).
class ObjectCopy {
public:
    ObjectCopy() = delete;

    /// A deep copy of the referenced object. Throws std::invalid_argument("Object cannot be null.") for null.
    template <class T>
    static std::shared_ptr<T> DeepClone(const std::shared_ptr<T>& obj)
    {
        if (!obj) {
            throw std::invalid_argument("Object cannot be null.");
        }
        ObjectCopyMap circular;
        return Process(obj, circular);
    }
    /// A deep copy of a record or value held by value.
    template <class T>
    static T DeepClone(const T& obj)
    {
        ObjectCopyMap circular;
        return Process(obj, circular);
    }

    /// The recursive step of DeepClone: `circular` maps each source object already reached to its copy.
    template <class T>
    static T Process(const T& value, ObjectCopyMap& circular)
    {
        if constexpr (IsSharedPtr<T>::value) {
            return processReference(value, circular);
        } else if constexpr (IsVector<T>::value) {
            T copy(value.size());
            fillElements(value, copy, circular);
            return copy;
        } else if constexpr (CopyRecord<T>) {
            T copy{};
            copyFields(value, copy, circular);
            return copy;
        } else {
            return value;
        }
    }

    /// A copy through the object-to-bytes serialiser (the record's JSON form as CBOR bytes, read back from
    /// their start). Null stays null. [Limit: T has nlohmann to_json and from_json]
    template <class T>
    static std::shared_ptr<T> SerializableDeepClone(const std::shared_ptr<T>& obj)
    {
        if (!obj) {
            return nullptr;
        }
        const std::vector<std::uint8_t> bytes = nlohmann::json::to_cbor(nlohmann::json(*obj));
        return std::make_shared<T>(nlohmann::json::from_cbor(bytes).template get<T>());
    }

private:
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    template <class T>
    static std::shared_ptr<T> processReference(const std::shared_ptr<T>& source, ObjectCopyMap& circular)
    {
        if (!source) {
            return nullptr;
        }
        const void* identity = static_cast<const void*>(source.get());
        if (const auto found = circular.find(identity); found != circular.end()) {
            return std::static_pointer_cast<T>(found->second);
        }
        if constexpr (IsVector<T>::value) {
            auto copy = std::make_shared<T>(source->size());
            circular.emplace(identity, copy);
            fillElements(*source, *copy, circular);
            return copy;
        } else if constexpr (CopyRecord<T>) {
            auto copy = std::make_shared<T>();
            circular.emplace(identity, copy);
            copyFields(*source, *copy, circular);
            return copy;
        } else {
            auto copy = std::make_shared<T>(*source);
            circular.emplace(identity, copy);
            return copy;
        }
    }

    template <class V>
    static void fillElements(const V& source, V& copy, ObjectCopyMap& circular)
    {
        for (std::size_t i = 0; i < source.size(); ++i) {
            copy[i] = Process(source[i], circular);
        }
    }

    template <class T>
    static void copyFields(const T& source, T& copy, ObjectCopyMap& circular)
    {
        std::apply([&](auto... field) { (copyField(source.*field, copy.*field, circular), ...); }, T::CopyFields);
    }

    template <class F>
    static void copyField(const F& source, F& copy, ObjectCopyMap& circular)
    {
        if constexpr (IsSharedPtr<F>::value) {
            if (!source) {
                return;
            }
        }
        copy = Process(source, circular);
    }
};
