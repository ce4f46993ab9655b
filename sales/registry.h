#pragma once
// The sales wing's screens in the form registry; called once at start-up.

namespace torva::sales {

void registerSales();
// Customers, contacts, prospects and visits (registry_crm.cpp).
void registerCustomerScreens();
// The price list, surcharge items and the sales plan (registry_price.cpp).
void registerPriceScreens();
// The sales contracts and the cash contracts (registry_contracts.cpp).
void registerContractScreens();
// Contract change, history, closing, bans and forecast; the cases (registry_contractwork.cpp).
void registerContractWorkScreens();
// Customer evaluation, sign-off flows and complaints (registry_crmeval.cpp).
void registerEvaluationScreens();
// Receipts, invoices, opening receivables, statements and the payment screens
// (registry_receivables.cpp).
void registerReceivableScreens();

}  // namespace torva::sales
