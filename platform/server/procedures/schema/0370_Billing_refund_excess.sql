-- A refund voucher pays out of the account's excess payment: it keeps the excess still to be
-- paid out when it was issued, of which it paid RefundAmount + WithholdingTax, so that the
-- same excess is never paid out twice. Vouchers issued before have none recorded.
ALTER TABLE Billing..tbBillRefundVoucher ADD OpenExcess money NULL;
