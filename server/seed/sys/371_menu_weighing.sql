-- The weighing of mixer trucks on the plant's weighbridge, beside the trips under 出货作业.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3105, '搅拌车过磅作业', 3100, 5, 'TfrmPmBanCheBang', 'select * from Pd_BanCheBang', 'order by djbh', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
