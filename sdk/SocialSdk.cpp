/*
 * Answers init() inside the call and keeps the hide callback for cover() to use.
 */
#include "sdk/SocialSdk.h"

void SocialSdk::init(InitCallback pOnInit, HideCallback pOnHide) {
    ++mInitCalls;
    mOnHide = std::move(pOnHide);
    mInitialized = !mFailInit;
    if (pOnInit) pOnInit();
}

void SocialSdk::cover(bool pCovered) {
    if (mOnHide) mOnHide(!pCovered);
}
