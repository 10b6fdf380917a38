#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using String = std::u16string;

// An owner destroys the components it owns, the last created first, so that
// a child control goes before its parent.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    // The pixels per inch of the window a component is built for: its
    // owner's, 96 unless a window says otherwise.
    virtual int PixelsPerInch() const { return owner_ ? owner_->PixelsPerInch() : 96; }
    const std::vector<TComponent*>& Components() const { return components_; }
    std::string Name;

protected:
    void DestroyComponents();

    // Sets a property of a component while the owner builds itself. An error
    // on the way becomes the reading error of that property, "Error reading
    // Timer1.OnTimer: ...", as the window's description would report it.
    static void ReadProperty(const TComponent& component, std::string_view property,
                             const std::function<void()>& assign);

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
