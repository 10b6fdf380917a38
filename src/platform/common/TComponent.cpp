/*
 * Ties lifetimes to owners: a component joins its owner's list when built, and its destructor
 * destroys its own components before striking itself from that list.
 */
#include "platform/TComponent.h"

#include <algorithm>

#include "rtl/SysUtils.h"

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    // Newest goes first; the list is read afresh each round because every delete shortens it.
    while (!components_.empty())
        delete components_.back();  // the destructor unlinks it
}

void TComponent::ReadProperty(const TComponent& component, std::string_view property,
                              const std::function<void()>& assign)
{
    try {
        assign();
    } catch (const Exception& error) {
        // Only Exception is reworded, as in "Error reading Edit1.Text: ..."; anything else passes
        // through unchanged.
        throw EReadError("Error reading " + component.Name + "." + std::string(property) + ": " + error.Message());
    }
}
