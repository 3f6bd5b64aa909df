#pragma once

namespace engine {

// Told the outcome of a request for the player's permission to track them across apps; exactly
// one of these is called per request.
class ITrackingAuthorizationListener {
public:
    virtual void OnTrackingNotDetermined() = 0;
    virtual void OnTrackingRestricted() = 0;
    virtual void OnTrackingDenied() = 0;
    virtual void OnTrackingAuthorized() = 0;

protected:
    ~ITrackingAuthorizationListener() = default;
};

}  // namespace engine
